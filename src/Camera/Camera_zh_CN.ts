<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>QCamera</name>
    <message>
        <source>The GigE driver is not enabled or uninstalled.</source>
        <translation>GigE驱动未启用或未安装。</translation>
    </message>
</context>
</TS>
