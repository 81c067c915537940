<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>QClassifiedFeaturesWidget</name>
    <message>
        <source>Image Display</source>
        <translation>图像显示</translation>
    </message>
    <message>
        <source>ROI/Bandwidth</source>
        <translation>ROI/带宽</translation>
    </message>
    <message>
        <source>Triggering</source>
        <translation>触发</translation>
    </message>
    <message>
        <source>High Dynamic Range</source>
        <translation>高动态范围</translation>
    </message>
    <message>
        <source>Lookup Table</source>
        <translation>查找表</translation>
    </message>
    <message>
        <source>Embedded Information</source>
        <translation>嵌入信息</translation>
    </message>
    <message>
        <source>Camera Information</source>
        <translation>相机信息</translation>
    </message>
    <message>
        <source>Features</source>
        <translation>属性</translation>
    </message>
</context>
<context>
    <name>QEmbeddedWidget</name>
    <message>
        <source>Timestamp</source>
        <translation>时间戳</translation>
    </message>
    <message>
        <source>Gain</source>
        <translation>增益</translation>
    </message>
    <message>
        <source>Exposure Time</source>
        <translation>曝光时间</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>亮度</translation>
    </message>
    <message>
        <source>White Balance</source>
        <translation>白平衡</translation>
    </message>
    <message>
        <source>Frame Number</source>
        <translation>帧号</translation>
    </message>
    <message>
        <source>Triggering Number</source>
        <translation>触发计数</translation>
    </message>
    <message>
        <source>Alarm Input/Output</source>
        <translation>报警输入/输出</translation>
    </message>
    <message>
        <source>ROI</source>
        <translation>ROI</translation>
    </message>
    <message>
        <source>All</source>
        <translation>全部</translation>
    </message>
    <message>
        <source>Embedded Information</source>
        <translation>嵌入信息</translation>
    </message>
</context>
<context>
    <name>QFileAccessDlg</name>
    <message>
        <source>Camera File Access</source>
        <translation>相机文件访问</translation>
    </message>
    <message>
        <source>Camera file:</source>
        <translation>相机文件：</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>下载</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>上传</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>QHDRWidget</name>
    <message>
        <source>HDR Image 1</source>
        <translation>HDR 图像 1</translation>
    </message>
    <message>
        <source>HDR Image 2</source>
        <translation>HDR 图像 2</translation>
    </message>
    <message>
        <source>HDR Image 3</source>
        <translation>HDR 图像 3</translation>
    </message>
    <message>
        <source>HDR Image 4</source>
        <translation>HDR 图像 4</translation>
    </message>
    <message>
        <source>Enable</source>
        <translation>启用</translation>
    </message>
    <message>
        <source>Gain</source>
        <translation>增益</translation>
    </message>
    <message>
        <source>Shutter</source>
        <translation>快门</translation>
    </message>
</context>
<context>
    <name>QImageDisplayWidget</name>
    <message>
        <source>Frame Rate (fps)</source>
        <translation>帧率 (fps)</translation>
    </message>
    <message>
        <source>Exposure Time</source>
        <translation>曝光时间</translation>
    </message>
    <message>
        <source>Gain (dB)</source>
        <translation>增益 (dB)</translation>
    </message>
    <message>
        <source>Gamma</source>
        <translation>伽马</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>亮度</translation>
    </message>
    <message>
        <source>Sharpness</source>
        <translation>锐度</translation>
    </message>
    <message>
        <source>Hue</source>
        <translation>色调</translation>
    </message>
    <message>
        <source>Saturation</source>
        <translation>饱和度</translation>
    </message>
    <message>
        <source>W.B(Red)</source>
        <translation>白平衡(红)</translation>
    </message>
    <message>
        <source>W.B(Green)</source>
        <translation>白平衡(绿)</translation>
    </message>
    <message>
        <source>W.B(Blue)</source>
        <translation>白平衡(蓝)</translation>
    </message>
    <message>
        <source>Enable   </source>
        <translation>启用   </translation>
    </message>
    <message>
        <source>White Balance</source>
        <translation>白平衡</translation>
    </message>
    <message>
        <source>AOI Option</source>
        <translation>AOI 选项</translation>
    </message>
    <message>
        <source>AOI Usage Intensity</source>
        <translation>AOI 用于亮度</translation>
    </message>
    <message>
        <source>AOI Usage White Balance</source>
        <translation>AOI 用于白平衡</translation>
    </message>
    <message>
        <source>AOI Width</source>
        <translation>AOI 宽度</translation>
    </message>
    <message>
        <source>AOI Height</source>
        <translation>AOI 高度</translation>
    </message>
    <message>
        <source>AOI Offset X</source>
        <translation>AOI X 偏移</translation>
    </message>
    <message>
        <source>AOI Offset Y</source>
        <translation>AOI Y 偏移</translation>
    </message>
    <message>
        <source>Interpolation Method</source>
        <translation>插值方法</translation>
    </message>
    <message>
        <source>Nearest Neighbor</source>
        <translation>最近邻</translation>
    </message>
    <message>
        <source> Bilinear</source>
        <translation> 双线性</translation>
    </message>
    <message>
        <source>Hamilton</source>
        <translation>Hamilton</translation>
    </message>
    <message>
        <source>Basic</source>
        <translation>基本</translation>
    </message>
    <message>
        <source>AOI</source>
        <translation>AOI</translation>
    </message>
    <message>
        <source>Bayer</source>
        <translation>Bayer</translation>
    </message>
    <message>
        <source>Node &apos;%1&apos;:failed to save value &apos;%2&apos;. %3</source>
        <translation>节点“%1”：保存值“%2”失败。%3</translation>
    </message>
    <message>
        <source>Failed to set the feature.</source>
        <translation>设置属性失败。</translation>
    </message>
</context>
<context>
    <name>QInfoShowWidget</name>
    <message>
        <source>Serial Number</source>
        <translation>序列号</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>型号</translation>
    </message>
    <message>
        <source>Vendor</source>
        <translation>厂商</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>分辨率</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>版本</translation>
    </message>
    <message>
        <source>Firmware Version</source>
        <translation>固件版本</translation>
    </message>
    <message>
        <source>Device User ID</source>
        <translation>设备用户ID</translation>
    </message>
    <message>
        <source>MAC Address</source>
        <translation>MAC地址</translation>
    </message>
    <message>
        <source>IP Address</source>
        <translation>IP地址</translation>
    </message>
    <message>
        <source>Subnet Mask</source>
        <translation>子网掩码</translation>
    </message>
    <message>
        <source>Default Gateway</source>
        <translation>默认网关</translation>
    </message>
    <message>
        <source>Static IP</source>
        <translation>静态IP</translation>
    </message>
    <message>
        <source>DHCP</source>
        <translation>DHCP</translation>
    </message>
    <message>
        <source>LLA</source>
        <translation>LLA</translation>
    </message>
    <message>
        <source>Basic Information</source>
        <translation>基本信息</translation>
    </message>
    <message>
        <source>Network Information</source>
        <translation>网络信息</translation>
    </message>
    <message>
        <source>IP Assigment</source>
        <translation>IP 分配</translation>
    </message>
    <message>
        <source>Copy to Clipboard</source>
        <translation>复制到剪贴板</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>已启用</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>已禁用</translation>
    </message>
</context>
<context>
    <name>QLUTDrawWidget</name>
    <message>
        <source>Input</source>
        <translation>输入</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>输出</translation>
    </message>
</context>
<context>
    <name>QLUTWidget</name>
    <message>
        <source>Enable</source>
        <translation>启用</translation>
    </message>
    <message>
        <source>Option</source>
        <translation>选项</translation>
    </message>
    <message>
        <source>Camera Operation</source>
        <translation>相机操作</translation>
    </message>
    <message>
        <source>Load from Camera</source>
        <translation>从相机加载</translation>
    </message>
    <message>
        <source>Apply to Camera</source>
        <translation>应用到相机</translation>
    </message>
    <message>
        <source>Line Style</source>
        <translation>线型</translation>
    </message>
    <message>
        <source>Fold Line</source>
        <translation>折线</translation>
    </message>
    <message>
        <source>Smooth Line</source>
        <translation>平滑线</translation>
    </message>
    <message>
        <source>Free Line</source>
        <translation>自由线</translation>
    </message>
    <message>
        <source>File Operation</source>
        <translation>文件操作</translation>
    </message>
    <message>
        <source>Import from File</source>
        <translation>从文件导入</translation>
    </message>
    <message>
        <source>Export to File</source>
        <translation>导出到文件</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>清除</translation>
    </message>
    <message>
        <source>Loading from camera completed.</source>
        <translation>从相机加载完成。</translation>
    </message>
    <message>
        <source>Failed to load the look-up table from the camera.</source>
        <translation>从相机加载查找表失败。</translation>
    </message>
    <message>
        <source>Applied to camera successfully.</source>
        <translation>已成功应用到相机。</translation>
    </message>
    <message>
        <source>Failed to apply the look-up table: %1 entries were not written.</source>
        <translation>应用查找表失败：%1 个条目未写入。</translation>
    </message>
    <message>
        <source>Failed to export file.</source>
        <translation>导出文件失败。</translation>
    </message>
    <message>
        <source>Exporting to file completed.</source>
        <translation>导出文件完成。</translation>
    </message>
    <message>
        <source>Failed to import file. Incorrect file format.</source>
        <translation>导入文件失败。文件格式不正确。</translation>
    </message>
    <message>
        <source>Importing from file completed.</source>
        <translation>导入文件完成。</translation>
    </message>
    <message>
        <source>Save as txt File</source>
        <translation>另存为 txt 文件</translation>
    </message>
    <message>
        <source>txt File (*.txt)</source>
        <translation>txt 文件 (*.txt)</translation>
    </message>
    <message>
        <source>Open txt File</source>
        <translation>打开 txt 文件</translation>
    </message>
    <message>
        <source>txt Files (*.txt)</source>
        <translation>txt 文件 (*.txt)</translation>
    </message>
</context>
<context>
    <name>QROISettingWidget</name>
    <message>
        <source>Maximum Image Size:</source>
        <translation>最大图像尺寸：</translation>
    </message>
    <message>
        <source>Image Size Unit:</source>
        <translation>图像尺寸单位：</translation>
    </message>
    <message>
        <source>Image Offset Unit:</source>
        <translation>图像偏移单位：</translation>
    </message>
    <message>
        <source>Pre color processing subsampling:</source>
        <translation>色彩处理前子采样：</translation>
    </message>
    <message>
        <source>Post color processing subsampling:</source>
        <translation>色彩处理后子采样：</translation>
    </message>
    <message>
        <source>Standard binning:</source>
        <translation>标准合并：</translation>
    </message>
    <message>
        <source>Bayer binning:</source>
        <translation>Bayer 合并：</translation>
    </message>
    <message>
        <source>Columns:</source>
        <translation>列：</translation>
    </message>
    <message>
        <source>Rows:</source>
        <translation>行：</translation>
    </message>
    <message>
        <source>ROI Option</source>
        <translation>ROI 选项</translation>
    </message>
    <message>
        <source>ROI</source>
        <translation>ROI</translation>
    </message>
    <message>
        <source>Pixel Format</source>
        <translation>像素格式</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>范围</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>左</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>宽度</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>上</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>高度</translation>
    </message>
    <message>
        <source>Center</source>
        <translation>居中</translation>
    </message>
    <message>
        <source>Maximize</source>
        <translation>最大化</translation>
    </message>
    <message>
        <source>Binning</source>
        <translation>像素合并</translation>
    </message>
    <message>
        <source>Packet Size</source>
        <translation>包大小</translation>
    </message>
    <message>
        <source>Packet Delay</source>
        <translation>包延时</translation>
    </message>
    <message>
        <source>Image Information</source>
        <translation>图像信息</translation>
    </message>
    <message>
        <source>Bandwidth Information</source>
        <translation>带宽信息</translation>
    </message>
    <message>
        <source>Image Size:</source>
        <translation>图像大小：</translation>
    </message>
    <message>
        <source>Estimated Bandwidth:</source>
        <translation>预计带宽：</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>应用</translation>
    </message>
    <message>
        <source>Recommended PacketSize Value: %1.</source>
        <translation>推荐的包大小：%1。</translation>
    </message>
</context>
<context>
    <name>QSoftWareWBWidget</name>
    <message>
        <source>W.B(Red)</source>
        <translation>白平衡(红)</translation>
    </message>
    <message>
        <source>W.B(Green)</source>
        <translation>白平衡(绿)</translation>
    </message>
    <message>
        <source>W.B(Blue)</source>
        <translation>白平衡(蓝)</translation>
    </message>
    <message>
        <source>Interpolation</source>
        <translation>插值</translation>
    </message>
    <message>
        <source>Nearest Neighbor</source>
        <translation>最近邻</translation>
    </message>
    <message>
        <source> Bilinear</source>
        <translation> 双线性</translation>
    </message>
    <message>
        <source>Hamilton</source>
        <translation>Hamilton</translation>
    </message>
</context>
<context>
    <name>QTriggerWidget</name>
    <message>
        <source>Trigger Option</source>
        <translation>触发选项</translation>
    </message>
    <message>
        <source>Trigger Mode</source>
        <translation>触发模式</translation>
    </message>
    <message>
        <source>Trigger Source</source>
        <translation>触发源</translation>
    </message>
    <message>
        <source>Trigger Activation</source>
        <translation>触发激活</translation>
    </message>
    <message>
        <source>Line Option</source>
        <translation>线路选项</translation>
    </message>
    <message>
        <source>Line Mode</source>
        <translation>线路模式</translation>
    </message>
    <message>
        <source>Trigger Delay</source>
        <translation>触发延时</translation>
    </message>
    <message>
        <source>μs</source>
        <translation>微秒</translation>
    </message>
    <message>
        <source>Min. Trigger Delay:</source>
        <translation>最小触发延时：</translation>
    </message>
    <message>
        <source>Max. Trigger Delay:</source>
        <translation>最大触发延时：</translation>
    </message>
    <message>
        <source>Software Triggering</source>
        <translation>软件触发</translation>
    </message>
    <message>
        <source>Fixed Interval</source>
        <translation>固定间隔</translation>
    </message>
    <message>
        <source>ms</source>
        <translation>毫秒</translation>
    </message>
</context>
</TS>
