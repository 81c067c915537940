<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>QAddCameraWidget</name>
    <message>
        <location filename="QAddCameraWidget.cpp" line="38"/>
        <location filename="QAddCameraWidget.cpp" line="77"/>
        <source>Camera IP Address:</source>
        <translation>相机IP地址：</translation>
    </message>
    <message>
        <location filename="QAddCameraWidget.cpp" line="53"/>
        <location filename="QAddCameraWidget.cpp" line="78"/>
        <source>Add Remote Camera</source>
        <translation>添加远程相机</translation>
    </message>
    <message>
        <location filename="QAddCameraWidget.cpp" line="107"/>
        <source>Please make sure the IP address is valid.</source>
        <translation>请确认IP地址有效。</translation>
    </message>
    <message>
        <location filename="QAddCameraWidget.cpp" line="130"/>
        <source>Failed to add the camera. Please make sure the
camera has been connected to the network.</source>
        <translation>添加相机失败。请确认
相机已连接到网络。</translation>
    </message>
</context>
<context>
    <name>QDevListWidget</name>
    <message>
        <location filename="QDevListWidget.cpp" line="200"/>
        <location filename="QDevListWidget.cpp" line="568"/>
        <source>Auto-Refresh</source>
        <translation>自动刷新</translation>
    </message>
    <message>
        <location filename="QDevListWidget.cpp" line="206"/>
        <location filename="QDevListWidget.cpp" line="569"/>
        <source>Refresh</source>
        <translation>刷新</translation>
    </message>
    <message>
        <location filename="QDevListWidget.cpp" line="212"/>
        <location filename="QDevListWidget.cpp" line="231"/>
        <location filename="QDevListWidget.cpp" line="570"/>
        <location filename="QDevListWidget.cpp" line="574"/>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <location filename="QDevListWidget.cpp" line="213"/>
        <location filename="QDevListWidget.cpp" line="235"/>
        <location filename="QDevListWidget.cpp" line="571"/>
        <location filename="QDevListWidget.cpp" line="575"/>
        <source>Add Remote Camera</source>
        <translation>添加远程相机</translation>
    </message>
    <message>
        <location filename="QDevListWidget.cpp" line="214"/>
        <location filename="QDevListWidget.cpp" line="227"/>
        <location filename="QDevListWidget.cpp" line="572"/>
        <location filename="QDevListWidget.cpp" line="573"/>
        <source>Copy Information</source>
        <translation>复制信息</translation>
    </message>
    <message>
        <location filename="QDevListWidget.cpp" line="459"/>
        <source>%1

MAC:                   %2
IP Address:          %3
Subnet Mask:       %4
Default Gateway:  %5</source>
        <translation>%1

MAC：                 %2
IP地址：            %3
子网掩码：        %4
默认网关：        %5</translation>
    </message>
    <message>
        <location filename="QDevListWidget.cpp" line="514"/>
        <source>%1[%2]</source>
        <translation>%1[%2]</translation>
    </message>
    <message>
        <location filename="QDevListWidget.cpp" line="597"/>
        <source>Model:            </source>
        <translation>型号：            </translation>
    </message>
    <message>
        <location filename="QDevListWidget.cpp" line="597"/>
        <location filename="QDevListWidget.cpp" line="620"/>
        <source>Model:           </source>
        <translation>型号：           </translation>
    </message>
    <message>
        <location filename="QDevListWidget.cpp" line="599"/>
        <source>GateWay:           </source>
        <translation>网关：             </translation>
    </message>
    <message>
        <location filename="QDevListWidget.cpp" line="599"/>
        <source>GateWay:            </source>
        <translation>网关：              </translation>
    </message>
    <message>
        <location filename="QDevListWidget.cpp" line="604"/>
        <location filename="QDevListWidget.cpp" line="621"/>
        <source>Serial Number:    </source>
        <translation>序列号：          </translation>
    </message>
    <message>
        <location filename="QDevListWidget.cpp" line="605"/>
        <location filename="QDevListWidget.cpp" line="622"/>
        <source>Version:               </source>
        <translation>版本：                 </translation>
    </message>
    <message>
        <location filename="QDevListWidget.cpp" line="606"/>
        <source>IP Address:         </source>
        <translation>IP地址：           </translation>
    </message>
    <message>
        <location filename="QDevListWidget.cpp" line="607"/>
        <source>Subnet Mask:      </source>
        <translation>子网掩码：       </translation>
    </message>
    <message>
        <location filename="QDevListWidget.cpp" line="609"/>
        <source>MAC:                  </source>
        <translation>MAC：                </translation>
    </message>
    <message>
        <location filename="QDevListWidget.cpp" line="623"/>
        <source>Vendor:    </source>
        <translation>厂商：    </translation>
    </message>
    <message>
        <location filename="QDevListWidget.cpp" line="624"/>
        <source>Device GUID:     </source>
        <translation>设备GUID：     </translation>
    </message>
    <message>
        <location filename="QDevListWidget.cpp" line="685"/>
        <location filename="QDevListWidget.cpp" line="756"/>
        <location filename="QDevListWidget.cpp" line="807"/>
        <source>(Unreachable)</source>
        <translation>(不可达)</translation>
    </message>
    <message>
        <location filename="QDevListWidget.cpp" line="1009"/>
        <source>Editing IP address failed. The device may be
in use by others.</source>
        <translation>修改IP地址失败。设备可能
正被他人使用。</translation>
    </message>
    <message>
        <location filename="QDevListWidget.cpp" line="1056"/>
        <source>Please disconnect the camera before deleting it.</source>
        <translation>请先断开相机连接再删除。</translation>
    </message>
</context>
<context>
    <name>QForceIPWidget</name>
    <message>
        <location filename="QForceIPWidget.cpp" line="40"/>
        <source>Edit IP Address</source>
        <translation>修改IP地址</translation>
    </message>
    <message>
        <location filename="QForceIPWidget.cpp" line="43"/>
        <source>Editing IP address to make device reachable.</source>
        <translation>修改IP地址，使设备可达。</translation>
    </message>
    <message>
        <location filename="QForceIPWidget.cpp" line="44"/>
        <source>IP address:</source>
        <translation>IP地址：</translation>
    </message>
    <message>
        <location filename="QForceIPWidget.cpp" line="152"/>
        <source>Please make sure the IP address is valid.</source>
        <translation>请确认IP地址有效。</translation>
    </message>
    <message>
        <location filename="QForceIPWidget.cpp" line="174"/>
        <source>The IP address could not be checked: the ping program did not run.</source>
        <translation>无法检查该IP地址：ping程序未能运行。</translation>
    </message>
    <message>
        <location filename="QForceIPWidget.cpp" line="182"/>
        <source>The IP address is used by other device.</source>
        <translation>该IP地址已被其他设备使用。</translation>
    </message>
</context>
</TS>
