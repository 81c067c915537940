<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>QCamera</name>
    <message>
        <source>The GigE driver is not enabled or uninstalled.</source>
        <translation>GigE驱动未启用或未安装。</translation>
    </message>
    <message>
        <source>Hint</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Failed to save the captured image.(%1)</source>
        <translation>保存抓拍图像失败。(%1)</translation>
    </message>
    <message>
        <source>Images captured.</source>
        <translation>图像已抓拍。</translation>
    </message>
</context>
<context>
    <name>QDeviceDetectThread</name>
    <message>
        <source>%1 cameras answered; only the first %2 are listed.</source>
        <translation>共有 %1 台相机应答，仅列出前 %2 台。</translation>
    </message>
</context>
</TS>
