<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>QJasCentralWindow</name>
    <message>
        <source>These files cannot be written; changes to settings, language and favourites will not be saved: %1</source>
        <translation>以下文件无法写入，对设置、语言和收藏的更改将不会保存：%1</translation>
    </message>
    <message>
        <location filename="QJasCentralWindow.cpp" line="247"/>
        <location filename="QJasCentralWindow.cpp" line="360"/>
        <location filename="QJasCentralWindow.cpp" line="361"/>
        <source>Device</source>
        <translation>设备</translation>
    </message>
    <message>
        <location filename="QJasCentralWindow.cpp" line="249"/>
        <location filename="QJasCentralWindow.cpp" line="362"/>
        <location filename="QJasCentralWindow.cpp" line="363"/>
        <source>Feature</source>
        <translation>属性</translation>
    </message>
    <message>
        <location filename="QJasCentralWindow.cpp" line="251"/>
        <location filename="QJasCentralWindow.cpp" line="364"/>
        <location filename="QJasCentralWindow.cpp" line="365"/>
        <source>Log</source>
        <translation>日志</translation>
    </message>
    <message>
        <location filename="QJasCentralWindow.cpp" line="253"/>
        <location filename="QJasCentralWindow.cpp" line="366"/>
        <location filename="QJasCentralWindow.cpp" line="367"/>
        <source>Embedded Information</source>
        <translation>嵌入信息</translation>
    </message>
    <message>
        <location filename="QJasCentralWindow.cpp" line="626"/>
        <source>Connecting %1 failed.(%2)</source>
        <translation>连接%1失败。(%2)</translation>
    </message>
    <message>
        <location filename="QJasCentralWindow.cpp" line="627"/>
        <source>Connecting camera failed.</source>
        <translation>连接相机失败。</translation>
    </message>
    <message>
        <location filename="QJasCentralWindow.cpp" line="630"/>
        <source>%1 connected.</source>
        <translation>%1已连接。</translation>
    </message>
    <message>
        <location filename="QJasCentralWindow.cpp" line="674"/>
        <source>Disconnecting %1 failed: %2</source>
        <translation>断开%1失败：%2</translation>
    </message>
    <message>
        <location filename="QJasCentralWindow.cpp" line="676"/>
        <source>%1 disconnected.</source>
        <translation>%1已断开。</translation>
    </message>
    <message>
        <location filename="QJasCentralWindow.cpp" line="836"/>
        <location filename="QJasCentralWindow.cpp" line="856"/>
        <source>%1 failed to start live view. (%2)</source>
        <translation>%1启动实时预览失败。(%2)</translation>
    </message>
    <message>
        <location filename="QJasCentralWindow.cpp" line="837"/>
        <location filename="QJasCentralWindow.cpp" line="857"/>
        <source>Failed to start live view.</source>
        <translation>启动实时预览失败。</translation>
    </message>
    <message>
        <location filename="QJasCentralWindow.cpp" line="860"/>
        <source>%1 started live view.</source>
        <translation>%1已开始实时预览。</translation>
    </message>
    <message>
        <location filename="QJasCentralWindow.cpp" line="890"/>
        <source>%1 failed to stop the live view. (%2)</source>
        <translation>%1停止实时预览失败。(%2)</translation>
    </message>
    <message>
        <location filename="QJasCentralWindow.cpp" line="892"/>
        <source>%1 stopped the live view.</source>
        <translation>%1已停止实时预览。</translation>
    </message>
    <message>
        <location filename="QJasCentralWindow.cpp" line="958"/>
        <source>Recording failed.No data.</source>
        <translation>录像失败，没有数据。</translation>
    </message>
    <message>
        <location filename="QJasCentralWindow.cpp" line="960"/>
        <source>Video files saved.</source>
        <translation>录像文件已保存。</translation>
    </message>
    <message>
        <location filename="QJasCentralWindow.cpp" line="989"/>
        <source>Save Record</source>
        <translation>保存录像</translation>
    </message>
    <message>
        <location filename="QJasCentralWindow.cpp" line="994"/>
        <location filename="QJasCentralWindow.cpp" line="1069"/>
        <source>This file is hidden files.</source>
        <translation>该文件为隐藏文件。</translation>
    </message>
    <message>
        <location filename="QJasCentralWindow.cpp" line="1014"/>
        <source>Recording failed. (%1)</source>
        <translation>录像失败。(%1)</translation>
    </message>
    <message>
        <location filename="QJasCentralWindow.cpp" line="1015"/>
        <source>Recording failed.</source>
        <translation>录像失败。</translation>
    </message>
    <message>
        <location filename="QJasCentralWindow.cpp" line="1045"/>
        <location filename="QJasCentralWindow.cpp" line="1098"/>
        <source>Images captured.</source>
        <translation>图像已抓拍。</translation>
    </message>
    <message>
        <location filename="QJasCentralWindow.cpp" line="1047"/>
        <source>No picture saved.</source>
        <translation>没有保存图片。</translation>
    </message>
    <message>
        <location filename="QJasCentralWindow.cpp" line="1063"/>
        <source>Save Image</source>
        <translation>保存图像</translation>
    </message>
    <message>
        <location filename="QJasCentralWindow.cpp" line="1094"/>
        <source>Failed to save the captured image. (%1)</source>
        <translation>保存抓拍图像失败。(%1)</translation>
    </message>
    <message>
        <location filename="QJasCentralWindow.cpp" line="1095"/>
        <source>Failed to save the captured image.</source>
        <translation>保存抓拍图像失败。</translation>
    </message>
    <message>
        <location filename="QJasCentralWindow.cpp" line="1113"/>
        <source>Save GenIcam File</source>
        <translation>保存GenIcam文件</translation>
    </message>
    <message>
        <location filename="QJasCentralWindow.cpp" line="1220"/>
        <source>The packet loss is too much.Please adjust the bandwidth.</source>
        <translation>丢包过多，请调整带宽。</translation>
    </message>
    <message>
        <location filename="QJasCentralWindow.cpp" line="1231"/>
        <source>The network speed is less than 1.0 Gbps.
Please check the network connection.</source>
        <translation>网络速度低于1.0 Gbps。
请检查网络连接。</translation>
    </message>
    <message>
        <location filename="QJasCentralWindow.cpp" line="1232"/>
        <source>Hint</source>
        <translation>提示</translation>
    </message>
    <message>
        <location filename="QJasCentralWindow.cpp" line="1271"/>
        <source>Failed to open the attribute settings. 
Please stop recording first.</source>
        <translation>打开属性设置失败。
请先停止录像。</translation>
    </message>
    <message>
        <location filename="QJasCentralWindow.cpp" line="1276"/>
        <source>Failed to open the attribute settings. Please stop capturing first.</source>
        <translation>打开属性设置失败。请先停止抓拍。</translation>
    </message>
    <message>
        <location filename="QJasCentralWindow.cpp" line="1336"/>
        <source>Failed to open the Option window.</source>
        <translation>打开选项窗口失败。</translation>
    </message>
</context>
<context>
    <name>QJasMainWindow</name>
    <message>
        <location filename="QJasMainWindow.cpp" line="110"/>
        <location filename="QJasMainWindow.cpp" line="378"/>
        <source>File</source>
        <translation>文件</translation>
    </message>
    <message>
        <location filename="QJasMainWindow.cpp" line="110"/>
        <location filename="QJasMainWindow.cpp" line="378"/>
        <source>View</source>
        <translation>视图</translation>
    </message>
    <message>
        <location filename="QJasMainWindow.cpp" line="111"/>
        <location filename="QJasMainWindow.cpp" line="379"/>
        <source>Camera</source>
        <translation>相机</translation>
    </message>
    <message>
        <location filename="QJasMainWindow.cpp" line="111"/>
        <location filename="QJasMainWindow.cpp" line="379"/>
        <source>Setting</source>
        <translation>设置</translation>
    </message>
    <message>
        <location filename="QJasMainWindow.cpp" line="112"/>
        <location filename="QJasMainWindow.cpp" line="380"/>
        <source>Tool</source>
        <translation>工具</translation>
    </message>
    <message>
        <location filename="QJasMainWindow.cpp" line="112"/>
        <location filename="QJasMainWindow.cpp" line="380"/>
        <source>Lang</source>
        <translation>语言</translation>
    </message>
    <message>
        <location filename="QJasMainWindow.cpp" line="113"/>
        <location filename="QJasMainWindow.cpp" line="381"/>
        <source>Help</source>
        <translation>帮助</translation>
    </message>
    <message>
        <location filename="QJasMainWindow.cpp" line="124"/>
        <location filename="QJasMainWindow.cpp" line="393"/>
        <source>Capture and Save</source>
        <translation>抓拍并保存</translation>
    </message>
    <message>
        <location filename="QJasMainWindow.cpp" line="124"/>
        <location filename="QJasMainWindow.cpp" line="393"/>
        <source>Exit</source>
        <translation>退出</translation>
    </message>
    <message>
        <location filename="QJasMainWindow.cpp" line="125"/>
        <location filename="QJasMainWindow.cpp" line="393"/>
        <source>Zoom in</source>
        <translation>放大</translation>
    </message>
    <message>
        <location filename="QJasMainWindow.cpp" line="125"/>
        <location filename="QJasMainWindow.cpp" line="394"/>
        <source>Zoom out</source>
        <translation>缩小</translation>
    </message>
    <message>
        <location filename="QJasMainWindow.cpp" line="126"/>
        <location filename="QJasMainWindow.cpp" line="394"/>
        <source>Fit to Window</source>
        <translation>适应窗口</translation>
    </message>
    <message>
        <location filename="QJasMainWindow.cpp" line="126"/>
        <location filename="QJasMainWindow.cpp" line="394"/>
        <source>Actual Size</source>
        <translation>实际大小</translation>
    </message>
    <message>
        <location filename="QJasMainWindow.cpp" line="134"/>
        <location filename="QJasMainWindow.cpp" line="389"/>
        <source>Display Mode</source>
        <translation>显示模式</translation>
    </message>
    <message>
        <location filename="QJasMainWindow.cpp" line="136"/>
        <location filename="QJasMainWindow.cpp" line="395"/>
        <source>30 fps</source>
        <translation>30 fps</translation>
    </message>
    <message>
        <location filename="QJasMainWindow.cpp" line="136"/>
        <location filename="QJasMainWindow.cpp" line="395"/>
        <source>60 fps</source>
        <translation>60 fps</translation>
    </message>
    <message>
        <location filename="QJasMainWindow.cpp" line="137"/>
        <location filename="QJasMainWindow.cpp" line="395"/>
        <source>Disable Display</source>
        <translation>关闭显示</translation>
    </message>
    <message>
        <location filename="QJasMainWindow.cpp" line="147"/>
        <location filename="QJasMainWindow.cpp" line="299"/>
        <source>Connect Camera</source>
        <translation>连接相机</translation>
    </message>
    <message>
        <location filename="QJasMainWindow.cpp" line="147"/>
        <location filename="QJasMainWindow.cpp" line="306"/>
        <source>Start Acquisition</source>
        <translation>开始采集</translation>
    </message>
    <message>
        <location filename="QJasMainWindow.cpp" line="148"/>
        <location filename="QJasMainWindow.cpp" line="313"/>
        <source>Start Recording</source>
        <translation>开始录像</translation>
    </message>
    <message>
        <location filename="QJasMainWindow.cpp" line="148"/>
        <location filename="QJasMainWindow.cpp" line="396"/>
        <source>Add Remote Camera</source>
        <translation>添加远程相机</translation>
    </message>
    <message>
        <location filename="QJasMainWindow.cpp" line="152"/>
        <location filename="QJasMainWindow.cpp" line="396"/>
        <source>Import Features</source>
        <translation>导入属性</translation>
    </message>
    <message>
        <location filename="QJasMainWindow.cpp" line="152"/>
        <location filename="QJasMainWindow.cpp" line="396"/>
        <source>Export Features</source>
        <translation>导出属性</translation>
    </message>
    <message>
        <location filename="QJasMainWindow.cpp" line="156"/>
        <location filename="QJasMainWindow.cpp" line="397"/>
        <source>Save GenIcam XML</source>
        <translation>保存GenIcam XML</translation>
    </message>
    <message>
        <location filename="QJasMainWindow.cpp" line="156"/>
        <location filename="QJasMainWindow.cpp" line="397"/>
        <source>Feature</source>
        <translation>属性</translation>
    </message>
    <message>
        <location filename="QJasMainWindow.cpp" line="157"/>
        <location filename="QJasMainWindow.cpp" line="397"/>
        <source>Option</source>
        <translation>选项</translation>
    </message>
    <message>
        <location filename="QJasMainWindow.cpp" line="157"/>
        <location filename="QJasMainWindow.cpp" line="398"/>
        <source>IP Configurator</source>
        <translation>IP配置工具</translation>
    </message>
    <message>
        <location filename="QJasMainWindow.cpp" line="158"/>
        <location filename="QJasMainWindow.cpp" line="398"/>
        <source>Firmware Updater</source>
        <translation>固件升级工具</translation>
    </message>
    <message>
        <location filename="QJasMainWindow.cpp" line="158"/>
        <location filename="QJasMainWindow.cpp" line="398"/>
        <source>English</source>
        <translation>English</translation>
    </message>
    <message>
        <location filename="QJasMainWindow.cpp" line="159"/>
        <location filename="QJasMainWindow.cpp" line="399"/>
        <source>Chinese</source>
        <translation>中文</translation>
    </message>
    <message>
        <location filename="QJasMainWindow.cpp" line="159"/>
        <location filename="QJasMainWindow.cpp" line="399"/>
        <source>User Manual</source>
        <translation>用户手册</translation>
    </message>
    <message>
        <location filename="QJasMainWindow.cpp" line="160"/>
        <location filename="QJasMainWindow.cpp" line="399"/>
        <source>About</source>
        <translation>关于</translation>
    </message>
    <message>
        <location filename="QJasMainWindow.cpp" line="299"/>
        <source>Disconnect Camera</source>
        <translation>断开相机</translation>
    </message>
    <message>
        <location filename="QJasMainWindow.cpp" line="306"/>
        <source>Stop Acquisition</source>
        <translation>停止采集</translation>
    </message>
    <message>
        <location filename="QJasMainWindow.cpp" line="313"/>
        <source>Stop Recording</source>
        <translation>停止录像</translation>
    </message>
    <message>
        <location filename="QJasMainWindow.cpp" line="354"/>
        <source>Hint</source>
        <translation>提示</translation>
    </message>
    <message>
        <location filename="QJasMainWindow.cpp" line="354"/>
        <source>Exit the client?</source>
        <translation>确定退出客户端吗？</translation>
    </message>
</context>
<context>
    <name>QJasToolBar</name>
    <message>
        <location filename="QJasToolBar.cpp" line="69"/>
        <location filename="QJasToolBar.cpp" line="232"/>
        <source>Connect Camera</source>
        <translation>连接相机</translation>
    </message>
    <message>
        <location filename="QJasToolBar.cpp" line="70"/>
        <location filename="QJasToolBar.cpp" line="243"/>
        <source>Start Acquisition</source>
        <translation>开始采集</translation>
    </message>
    <message>
        <location filename="QJasToolBar.cpp" line="72"/>
        <location filename="QJasToolBar.cpp" line="269"/>
        <source>Capture and Save</source>
        <translation>抓拍并保存</translation>
    </message>
    <message>
        <location filename="QJasToolBar.cpp" line="74"/>
        <location filename="QJasToolBar.cpp" line="256"/>
        <source>Start Recording</source>
        <translation>开始录像</translation>
    </message>
    <message>
        <location filename="QJasToolBar.cpp" line="75"/>
        <location filename="QJasToolBar.cpp" line="289"/>
        <source>Zoom in</source>
        <translation>放大</translation>
    </message>
    <message>
        <location filename="QJasToolBar.cpp" line="76"/>
        <location filename="QJasToolBar.cpp" line="290"/>
        <source>Zoom out</source>
        <translation>缩小</translation>
    </message>
    <message>
        <location filename="QJasToolBar.cpp" line="78"/>
        <location filename="QJasToolBar.cpp" line="291"/>
        <source>Fit to Window</source>
        <translation>适应窗口</translation>
    </message>
    <message>
        <location filename="QJasToolBar.cpp" line="79"/>
        <location filename="QJasToolBar.cpp" line="292"/>
        <source>Actual Size</source>
        <translation>实际大小</translation>
    </message>
    <message>
        <location filename="QJasToolBar.cpp" line="106"/>
        <location filename="QJasToolBar.cpp" line="282"/>
        <source>Control Toolbar</source>
        <translation>控制工具栏</translation>
    </message>
    <message>
        <location filename="QJasToolBar.cpp" line="229"/>
        <source>Disconnect Camera</source>
        <translation>断开相机</translation>
    </message>
    <message>
        <location filename="QJasToolBar.cpp" line="241"/>
        <source>Stop Live View</source>
        <translation>停止实时预览</translation>
    </message>
    <message>
        <location filename="QJasToolBar.cpp" line="253"/>
        <source>Stop Recording</source>
        <translation>停止录像</translation>
    </message>
    <message>
        <location filename="QJasToolBar.cpp" line="266"/>
        <source>Stop Capturing</source>
        <translation>停止抓拍</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <location filename="QJasCentralWindow.cpp" line="1220"/>
        <source>Hint</source>
        <translation>提示</translation>
    </message>
</context>
</TS>
