<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>QPrevStatusBar</name>
    <message>
        <source>Image:%1</source>
        <translation>图像:%1</translation>
    </message>
    <message>
        <source>LineRate: --Hz</source>
        <translation>行频: --Hz</translation>
    </message>
    <message>
        <source>AcquisitionRate: --fps</source>
        <translation>采集帧率: --fps</translation>
    </message>
    <message>
        <source>Image: --</source>
        <translation>图像: --</translation>
    </message>
    <message>
        <source>BW: --</source>
        <translation>带宽: --</translation>
    </message>
    <message>
        <source>Resolution: --x--</source>
        <translation>分辨率: --x--</translation>
    </message>
    <message>
        <source>Error: --</source>
        <translation>错误: --</translation>
    </message>
    <message>
        <source>LostPacket: --</source>
        <translation>丢包: --</translation>
    </message>
    <message>
        <source>DisplayRate: --</source>
        <translation>显示帧率: --</translation>
    </message>
    <message>
        <source>Location: --,--</source>
        <translation>位置: --,--</translation>
    </message>
    <message>
        <source>Zoom: --%</source>
        <translation>缩放: --%</translation>
    </message>
    <message>
        <source>Temperature: --</source>
        <translation>温度: --</translation>
    </message>
</context>
<context>
    <name>QPrevTitleBar</name>
    <message>
        <source>Capturing...</source>
        <translation>正在抓拍...</translation>
    </message>
</context>
<context>
    <name>QPreviewWidget</name>
    <message>
        <source>Zoom: %1%</source>
        <translation>缩放: %1%</translation>
    </message>
</context>
<context>
    <name>QRenderWidget</name>
    <message>
        <source>Zoom: --%</source>
        <translation>缩放: --%</translation>
    </message>
    <message>
        <source>Error: --</source>
        <translation>错误: --</translation>
    </message>
    <message>
        <source>LostPacket: --</source>
        <translation>丢包: --</translation>
    </message>
    <message>
        <source>Error: %1</source>
        <translation>错误: %1</translation>
    </message>
    <message>
        <source>LostPacket: %1</source>
        <translation>丢包: %1</translation>
    </message>
    <message>
        <source>LineRate: </source>
        <translation>行频: </translation>
    </message>
    <message>
        <source>AcquisitionRate: --fps</source>
        <translation>采集帧率: --fps</translation>
    </message>
    <message>
        <source>AcquisitionRate:</source>
        <translation>采集帧率:</translation>
    </message>
    <message>
        <source>fps</source>
        <translation>fps</translation>
    </message>
    <message>
        <source>BW: --Mbps</source>
        <translation>带宽: --Mbps</translation>
    </message>
    <message>
        <source>BW:</source>
        <translation>带宽:</translation>
    </message>
    <message>
        <source>Mbps</source>
        <translation>Mbps</translation>
    </message>
    <message>
        <source>DisplayRate: --fps</source>
        <translation>显示帧率: --fps</translation>
    </message>
    <message>
        <source>DisplayRate:</source>
        <translation>显示帧率:</translation>
    </message>
    <message>
        <source>Temperature: </source>
        <translation>温度: </translation>
    </message>
    <message>
        <source>Locate: %1, %2</source>
        <translation>位置: %1, %2</translation>
    </message>
    <message>
        <source>Locate: --, --</source>
        <translation>位置: --, --</translation>
    </message>
</context>
<context>
    <name>QStatusItemSelectWidget</name>
    <message>
        <source>Line Rate</source>
        <translation>行频</translation>
    </message>
    <message>
        <source>Acquisition Rate</source>
        <translation>采集帧率</translation>
    </message>
    <message>
        <source>Image Number</source>
        <translation>图像数</translation>
    </message>
    <message>
        <source>Bandwidth</source>
        <translation>带宽</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>分辨率</translation>
    </message>
    <message>
        <source>Errors</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Packets Lost</source>
        <translation>丢包</translation>
    </message>
    <message>
        <source>Display Rate</source>
        <translation>显示帧率</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>位置</translation>
    </message>
    <message>
        <source>RGB</source>
        <translation>RGB</translation>
    </message>
    <message>
        <source>YUV</source>
        <translation>YUV</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>缩放</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>温度</translation>
    </message>
    <message>
        <source>All</source>
        <translation>全部</translation>
    </message>
</context>
</TS>
