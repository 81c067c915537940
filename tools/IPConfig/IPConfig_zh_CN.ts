<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>QObject</name>
    <message><source>Free</source><translation>空闲</translation></message>
    <message><source>In Use</source><translation>使用中</translation></message>
    <message><source>Unreachable</source><translation>不可达</translation></message>
    <message><source>Static IP</source><translation>静态IP</translation></message>
    <message><source>DHCP</source><translation>DHCP</translation></message>
    <message><source>LLA</source><translation>LLA</translation></message>
    <message><source>Information</source><translation>信息</translation></message>
    <message><source>Error</source><translation>错误</translation></message>
    <message><source>Modified. The device will reboot automatically.</source><translation>修改成功，设备将自动重启。</translation></message>
    <message><source>The IP address has been used by other devices.</source><translation>该IP地址已被其他设备使用。</translation></message>
    <message><source>Failed to modify the IP address.The camera may be in use at present.</source><translation>修改IP地址失败，相机当前可能正在使用中。</translation></message>
    <message><source>Failed to modify.</source><translation>修改失败。</translation></message>
    <message><source>Failed to change the IP configuration type.</source><translation>修改IP配置类型失败。</translation></message>
</context>
</TS>
