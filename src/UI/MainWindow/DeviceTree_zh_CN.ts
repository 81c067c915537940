<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>QAddCameraWidget</name>
    <message>
        <location filename="QAddCameraWidget.cpp" line="38"/>
        <location filename="QAddCameraWidget.cpp" line="79"/>
        <source>Camera IP Address:</source>
        <translation>相机IP地址：</translation>
    </message>
    <message>
        <location filename="QAddCameraWidget.cpp" line="55"/>
        <location filename="QAddCameraWidget.cpp" line="80"/>
        <source>Add Remote Camera</source>
        <translation>添加远程相机</translation>
    </message>
    <message>
        <location filename="QAddCameraWidget.cpp" line="109"/>
        <source>Please make sure the IP address is valid.</source>
        <translation>请确认IP地址有效。</translation>
    </message>
    <message>
        <location filename="QAddCameraWidget.cpp" line="132"/>
        <source>Failed to add the camera. Please make sure the
camera has been connected to the network.</source>
        <translation>添加相机失败。请确认
相机已连接到网络。</translation>
    </message>
</context>
<context>
    <name>QDevListWidget</name>
    <message>
        <location filename="QDevListWidget.cpp" line="201"/>
        <location filename="QDevListWidget.cpp" line="580"/>
        <source>Auto-Refresh</source>
        <translation>自动刷新</translation>
    </message>
    <message>
        <location filename="QDevListWidget.cpp" line="207"/>
        <location filename="QDevListWidget.cpp" line="581"/>
        <source>Refresh</source>
        <translation>刷新</translation>
    </message>
    <message>
        <location filename="QDevListWidget.cpp" line="213"/>
        <location filename="QDevListWidget.cpp" line="232"/>
        <location filename="QDevListWidget.cpp" line="582"/>
        <location filename="QDevListWidget.cpp" line="586"/>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <location filename="QDevListWidget.cpp" line="214"/>
        <location filename="QDevListWidget.cpp" line="236"/>
        <location filename="QDevListWidget.cpp" line="583"/>
        <location filename="QDevListWidget.cpp" line="587"/>
        <source>Add Remote Camera</source>
        <translation>添加远程相机</translation>
    </message>
    <message>
        <location filename="QDevListWidget.cpp" line="215"/>
        <location filename="QDevListWidget.cpp" line="228"/>
        <location filename="QDevListWidget.cpp" line="584"/>
        <location filename="QDevListWidget.cpp" line="585"/>
        <source>Copy Information</source>
        <translation>复制信息</translation>
    </message>
    <message>
        <location filename="QDevListWidget.cpp" line="468"/>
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
        <location filename="QDevListWidget.cpp" line="525"/>
        <source>%1[%2]</source>
        <translation>%1[%2]</translation>
    </message>
    <message>
        <location filename="QDevListWidget.cpp" line="609"/>
        <source>Model:            </source>
        <translation>型号：            </translation>
    </message>
    <message>
        <location filename="QDevListWidget.cpp" line="609"/>
        <location filename="QDevListWidget.cpp" line="632"/>
        <source>Model:           </source>
        <translation>型号：           </translation>
    </message>
    <message>
        <location filename="QDevListWidget.cpp" line="611"/>
        <source>GateWay:           </source>
        <translation>网关：             </translation>
    </message>
    <message>
        <location filename="QDevListWidget.cpp" line="611"/>
        <source>GateWay:            </source>
        <translation>网关：              </translation>
    </message>
    <message>
        <location filename="QDevListWidget.cpp" line="616"/>
        <location filename="QDevListWidget.cpp" line="633"/>
        <source>Serial Number:    </source>
        <translation>序列号：          </translation>
    </message>
    <message>
        <location filename="QDevListWidget.cpp" line="617"/>
        <location filename="QDevListWidget.cpp" line="634"/>
        <source>Version:               </source>
        <translation>版本：                 </translation>
    </message>
    <message>
        <location filename="QDevListWidget.cpp" line="618"/>
        <source>IP Address:         </source>
        <translation>IP地址：           </translation>
    </message>
    <message>
        <location filename="QDevListWidget.cpp" line="619"/>
        <source>Subnet Mask:      </source>
        <translation>子网掩码：       </translation>
    </message>
    <message>
        <location filename="QDevListWidget.cpp" line="621"/>
        <source>MAC:                  </source>
        <translation>MAC：                </translation>
    </message>
    <message>
        <location filename="QDevListWidget.cpp" line="635"/>
        <source>Vendor:    </source>
        <translation>厂商：    </translation>
    </message>
    <message>
        <location filename="QDevListWidget.cpp" line="636"/>
        <source>Device GUID:     </source>
        <translation>设备GUID：     </translation>
    </message>
    <message>
        <location filename="QDevListWidget.cpp" line="697"/>
        <location filename="QDevListWidget.cpp" line="768"/>
        <location filename="QDevListWidget.cpp" line="819"/>
        <source>(Unreachable)</source>
        <translation>(不可达)</translation>
    </message>
    <message>
        <location filename="QDevListWidget.cpp" line="1024"/>
        <source>Editing IP address failed. The device may be
in use by others.</source>
        <translation>修改IP地址失败。设备可能
正被他人使用。</translation>
    </message>
    <message>
        <location filename="QDevListWidget.cpp" line="1071"/>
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
        <location filename="QForceIPWidget.cpp" line="159"/>
        <source>Please make sure the IP address is valid.</source>
        <translation>请确认IP地址有效。</translation>
    </message>
    <message>
        <location filename="QForceIPWidget.cpp" line="181"/>
        <source>The IP address could not be checked: the ping program failed.</source>
        <translation>无法检查该IP地址：ping程序运行失败。</translation>
    </message>
    <message>
        <location filename="QForceIPWidget.cpp" line="189"/>
        <source>The IP address is used by other device.</source>
        <translation>该IP地址已被其他设备使用。</translation>
    </message>
</context>
</TS>
