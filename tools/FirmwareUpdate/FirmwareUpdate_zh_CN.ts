<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>QFunction</name>
    <message>
        <source>Operation failed.</source>
        <translation>操作失败。</translation>
    </message>
    <message>
        <source>Application memory failed.</source>
        <translation>申请内存失败。</translation>
    </message>
    <message>
        <source>Startup thread failed.</source>
        <translation>启动线程失败。</translation>
    </message>
    <message>
        <source>Null pointer return.</source>
        <translation>返回空指针。</translation>
    </message>
    <message>
        <source>Failed to create the device.</source>
        <translation>创建设备失败。</translation>
    </message>
    <message>
        <source>Failed to connect the camera.</source>
        <translation>连接相机失败。</translation>
    </message>
    <message>
        <source>Failed to get the XML file.</source>
        <translation>获取XML文件失败。</translation>
    </message>
    <message>
        <source>Failed to get the frame data.</source>
        <translation>获取帧数据失败。</translation>
    </message>
    <message>
        <source>Failed to start capturing.</source>
        <translation>开始采集失败。</translation>
    </message>
    <message>
        <source>Failed to stop capturing.</source>
        <translation>停止采集失败。</translation>
    </message>
    <message>
        <source>Failed to get TL proxy.</source>
        <translation>获取传输层代理失败。</translation>
    </message>
    <message>
        <source>Failed to generate node mapping.</source>
        <translation>生成节点映射失败。</translation>
    </message>
    <message>
        <source>Failed to display the image in the specified region of selected window.</source>
        <translation>在所选窗口的指定区域显示图像失败。</translation>
    </message>
    <message>
        <source>Failed to get the color.</source>
        <translation>获取颜色失败。</translation>
    </message>
    <message>
        <source>Failed to get the device information.</source>
        <translation>获取设备信息失败。</translation>
    </message>
    <message>
        <source>Opening XML file failed.</source>
        <translation>打开XML文件失败。</translation>
    </message>
    <message>
        <source>The live view is not enabled.</source>
        <translation>实时预览未开启。</translation>
    </message>
    <message>
        <source>Pixel format is not supported.</source>
        <translation>不支持该像素格式。</translation>
    </message>
    <message>
        <source>Saving picture failed.</source>
        <translation>保存图片失败。</translation>
    </message>
    <message>
        <source>Failed to create handle of stream media library.</source>
        <translation>创建流媒体库句柄失败。</translation>
    </message>
    <message>
        <source>The device is unreachable. Please modify its IP address with IP configurator.</source>
        <translation>设备不可达。请使用IP配置工具修改其IP地址。</translation>
    </message>
    <message>
        <source>Please ensure that device is inserted in the USB 3.0 port of the PC.</source>
        <translation>请确保设备插在电脑的USB 3.0接口上。</translation>
    </message>
    <message>
        <source>No frame data.</source>
        <translation>没有帧数据。</translation>
    </message>
    <message>
        <source>HDD full.</source>
        <translation>硬盘已满。</translation>
    </message>
    <message>
        <source>Incorrect or invalid handle.</source>
        <translation>句柄错误或无效。</translation>
    </message>
    <message>
        <source>Not supported.</source>
        <translation>不支持。</translation>
    </message>
    <message>
        <source>Buffer is full.The resolution is not supported.</source>
        <translation>缓存已满。不支持该分辨率。</translation>
    </message>
    <message>
        <source>Calling function error.</source>
        <translation>函数调用错误。</translation>
    </message>
    <message>
        <source>Incorrect parameters.</source>
        <translation>参数错误。</translation>
    </message>
    <message>
        <source>Failed to get the resource..</source>
        <translation>获取资源失败。</translation>
    </message>
    <message>
        <source>Network error. Please modify the camera IP address with IP configurator to ensure the camera is reachable.</source>
        <translation>网络错误。请使用IP配置工具修改相机IP地址，确保相机可达。</translation>
    </message>
    <message>
        <source>No data.</source>
        <translation>无数据。</translation>
    </message>
    <message>
        <source>Precondition error or the running environment has changed. Please ensure that the device is not in use.</source>
        <translation>前置条件错误或运行环境已改变。请确保设备未被占用。</translation>
    </message>
    <message>
        <source>Packet error.</source>
        <translation>数据包错误。</translation>
    </message>
    <message>
        <source>Version error. Please ensure the driver version and SDK version match exactly.</source>
        <translation>版本错误。请确保驱动版本与SDK版本完全匹配。</translation>
    </message>
    <message>
        <source>GenIcam: General error. Please reinstall the driver by double clicking GenICam_VC80_Win32_i86_v2_4_0.exe under the installation directory.</source>
        <translation>GenIcam：通用错误。请双击安装目录下的GenICam_VC80_Win32_i86_v2_4_0.exe重新安装驱动。</translation>
    </message>
    <message>
        <source>GenIcam: Invalid parameter.</source>
        <translation>GenIcam：无效参数。</translation>
    </message>
    <message>
        <source>GenIcam: Parameter is out of range.</source>
        <translation>GenIcam：参数超出范围。</translation>
    </message>
    <message>
        <source>GenIcam: Attribute error.</source>
        <translation>GenIcam：属性错误。</translation>
    </message>
    <message>
        <source>GenIcam: Running environment error. Please reinstall the driver by double clicking GenICam_VC80_Win32_i86_v2_4_0.exe under the installation directory.</source>
        <translation>GenIcam：运行环境错误。请双击安装目录下的GenICam_VC80_Win32_i86_v2_4_0.exe重新安装驱动。</translation>
    </message>
    <message>
        <source>GenIcam: Logical error.</source>
        <translation>GenIcam：逻辑错误。</translation>
    </message>
    <message>
        <source>GenIcam: Access permission error.</source>
        <translation>GenIcam：访问权限错误。</translation>
    </message>
    <message>
        <source>GenIcam: Timeout.</source>
        <translation>GenIcam：超时。</translation>
    </message>
    <message>
        <source>GenIcam: Transforming error.</source>
        <translation>GenIcam：转换错误。</translation>
    </message>
    <message>
        <source>Invalid address.</source>
        <translation>无效地址。</translation>
    </message>
    <message>
        <source>The address is read only.</source>
        <translation>该地址为只读。</translation>
    </message>
    <message>
        <source>Failed to get the permission. The device is in use.</source>
        <translation>获取权限失败。设备正在使用中。</translation>
    </message>
    <message>
        <source>Failed to connect the camera. Network error.</source>
        <translation>连接相机失败。网络错误。</translation>
    </message>
    <message>
        <source>Failed to connect the camera.Unknown error.</source>
        <translation>连接相机失败，未知错误。</translation>
    </message>
    <message>
        <source>Firmware version mismatches during upgrading.</source>
        <translation>升级时固件版本不匹配。</translation>
    </message>
    <message>
        <source>Firmware language mismatches during upgrading.</source>
        <translation>升级时固件语言不匹配。</translation>
    </message>
    <message>
        <source>Conflicted. The device is in upgrading.</source>
        <translation>冲突，设备正在升级中。</translation>
    </message>
    <message>
        <source>Camera internal error during upgrading.</source>
        <translation>升级时相机内部错误。</translation>
    </message>
    <message>
        <source>Unknown error during upgrading.</source>
        <translation>升级时发生未知错误。</translation>
    </message>
</context>
<context>
    <name>QUpgradeThread</name>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Please select the upgrade file.</source>
        <translation>请选择升级文件。</translation>
    </message>
    <message>
        <source>The camera&apos;s package cannot be written to a temporary file.</source>
        <translation>无法将相机的升级包写入临时文件。</translation>
    </message>
    <message>
        <source>Folder: %1</source>
        <translation>文件夹：%1</translation>
    </message>
    <message>
        <source>Creating handle error: 0x%x</source>
        <translation>创建句柄错误：0x%x</translation>
    </message>
    <message>
        <source>Opening handle error: 0x%x</source>
        <translation>打开句柄错误：0x%x</translation>
    </message>
    <message>
        <source>Getting device type error: 0x%x</source>
        <translation>获取设备类型错误：0x%x</translation>
    </message>
    <message>
        <source>Loading upgrade file error: 0x%x</source>
        <translation>加载升级文件错误：0x%x</translation>
    </message>
    <message>
        <source>Getting upgrade progress failed: 0x%x</source>
        <translation>获取升级进度失败：0x%x</translation>
    </message>
    <message>
        <source>Getting progress timeout.</source>
        <translation>获取进度超时。</translation>
    </message>
    <message>
        <source>Upgrade Information</source>
        <translation>升级信息</translation>
    </message>
    <message>
        <source>Upgrading completed.</source>
        <translation>升级完成。</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Free</source>
        <translation>空闲</translation>
    </message>
    <message>
        <source>In Use</source>
        <translation>使用中</translation>
    </message>
    <message>
        <source>Unreachable</source>
        <translation>不可达</translation>
    </message>
    <message>
        <source>Getting failed!</source>
        <translation>获取失败！</translation>
    </message>
</context>
<context>
    <name>MainWidget</name>
    <message>
        <source>Free</source>
        <translation>空闲</translation>
    </message>
    <message>
        <source>In Use</source>
        <translation>使用中</translation>
    </message>
    <message>
        <source>Unreachable</source>
        <translation>不可达</translation>
    </message>
    <message>
        <source>Firmware Updater</source>
        <translation>固件升级工具</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>刷新</translation>
    </message>
    <message>
        <source>Operation</source>
        <translation>操作</translation>
    </message>
    <message>
        <source>Upgrade File:</source>
        <translation>升级文件：</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>Upgrade</source>
        <translation>升级</translation>
    </message>
    <message>
        <source>Split Packet</source>
        <translation>拆分升级包</translation>
    </message>
    <message>
        <source>Model Name</source>
        <translation>型号</translation>
    </message>
    <message>
        <source>Device User ID</source>
        <translation>设备用户ID</translation>
    </message>
    <message>
        <source>Serial Number</source>
        <translation>序列号</translation>
    </message>
    <message>
        <source>MAC Address</source>
        <translation>MAC地址</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>IP Address</source>
        <translation>IP地址</translation>
    </message>
    <message>
        <source>Firmware Version</source>
        <translation>固件版本</translation>
    </message>
    <message>
        <source>Select Upgrade File</source>
        <translation>选择升级文件</translation>
    </message>
    <message>
        <source>Upgrade File(*.dav *.bin)</source>
        <translation>升级文件(*.dav *.bin)</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Invalid Path.</source>
        <translation>路径无效。</translation>
    </message>
    <message>
        <source>Failed to close the window.</source>
        <translation>关闭窗口失败。</translation>
    </message>
    <message>
        <source>The camera is upgrading.</source>
        <translation>相机正在升级。</translation>
    </message>
</context>
<context>
    <name>QSplitPacketDialog</name>
    <message>
        <source>Split Packet</source>
        <translation>拆分升级包</translation>
    </message>
    <message>
        <source>Select Big Packet:</source>
        <translation>选择合并升级包：</translation>
    </message>
    <message>
        <source>Save Small Packet to:</source>
        <translation>单机升级包保存到：</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>选择</translation>
    </message>
    <message>
        <source>Split</source>
        <translation>拆分</translation>
    </message>
    <message>
        <source>Model Name</source>
        <translation>型号</translation>
    </message>
    <message>
        <source>Select Upgrade File</source>
        <translation>选择升级文件</translation>
    </message>
    <message>
        <source>Upgrade File(*.dav)</source>
        <translation>升级文件(*.dav)</translation>
    </message>
    <message>
        <source>Failed to split the packet.</source>
        <translation>拆分升级包失败。</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>信息</translation>
    </message>
    <message>
        <source>Save Upgrade File</source>
        <translation>保存升级文件</translation>
    </message>
    <message>
        <source>Splitting packet completed.</source>
        <translation>拆分升级包完成。</translation>
    </message>
    <message>
        <source>Splitting packet failed.</source>
        <translation>拆分升级包失败。</translation>
    </message>
</context>
</TS>
