<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>QAboutDlg</name>
    <message>
        <source>Name:</source>
        <translation>名称：</translation>
    </message>
    <message>
        <source>Version:</source>
        <translation>版本：</translation>
    </message>
    <message>
        <source>About</source>
        <translation>关于</translation>
    </message>
</context>
<context>
    <name>QBufferCfg</name>
    <message>
        <source>Buffers for Getting Stream</source>
        <translation>取流缓存</translation>
    </message>
    <message>
        <source>Buffers for Capture and Recording</source>
        <translation>抓拍与录像缓存</translation>
    </message>
    <message>
        <source>Buffers</source>
        <translation>缓存</translation>
    </message>
    <message>
        <source>Increasing the buffer count can make streaming 
more tolerant to missing frame, but at the 
expense of using more memory and increasing 
latency.</source>
        <translation>增加缓存数量可以使取流更能容忍丢帧，
但会占用更多内存并增加
延迟。</translation>
    </message>
    <message>
        <source>Increasing the buffers can avoid dropping frame 
under high frame rate and get all the images 
during capture and recording, which may cost 
more memory.</source>
        <translation>增加缓存可以避免高帧率下丢帧，
在抓拍和录像时获得全部图像，
但可能占用
更多内存。</translation>
    </message>
</context>
<context>
    <name>QEmbededdedImgInfoWidget</name>
    <message>
        <source>Timestamp</source>
        <translation>时间戳</translation>
    </message>
    <message>
        <source>Gain</source>
        <translation>增益</translation>
    </message>
    <message>
        <source>Exposure</source>
        <translation>曝光</translation>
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
</context>
<context>
    <name>QGeneralCfgWidget</name>
    <message>
        <source>User Level</source>
        <translation>用户级别</translation>
    </message>
    <message>
        <source>Beginner</source>
        <translation>初级</translation>
    </message>
    <message>
        <source>Expert</source>
        <translation>专家</translation>
    </message>
    <message>
        <source>Guru</source>
        <translation>大师</translation>
    </message>
    <message>
        <source>Application Options</source>
        <translation>应用程序选项</translation>
    </message>
    <message>
        <source>Camera List Auto-Refresh</source>
        <translation>相机列表自动刷新</translation>
    </message>
</context>
<context>
    <name>QMessageLogMngWidget</name>
    <message>
        <source>Sort by</source>
        <translation>排序方式</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>时间</translation>
    </message>
    <message>
        <source>Level</source>
        <translation>级别</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>来源</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>信息</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>消息</translation>
    </message>
    <message>
        <source>Critical</source>
        <translation>严重</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Level: </source>
        <translation>级别：</translation>
    </message>
    <message>
        <source>Source: </source>
        <translation>来源：</translation>
    </message>
    <message>
        <source>Time: </source>
        <translation>时间：</translation>
    </message>
    <message>
        <source>Message: </source>
        <translation>消息：</translation>
    </message>
</context>
<context>
    <name>QMessageLogWidget</name>
    <message>
        <source>Level:</source>
        <translation>级别：</translation>
    </message>
    <message>
        <source>Source:</source>
        <translation>来源：</translation>
    </message>
    <message>
        <source>Time:</source>
        <translation>时间：</translation>
    </message>
    <message>
        <source>Message:</source>
        <translation>消息：</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>复制</translation>
    </message>
    <message>
        <source>Copy All</source>
        <translation>全部复制</translation>
    </message>
    <message>
        <source>Clear Message Log</source>
        <translation>清空消息日志</translation>
    </message>
    <message>
        <source>Critical</source>
        <translation>严重</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>消息</translation>
    </message>
    <message>
        <source>Level: </source>
        <translation>级别：</translation>
    </message>
    <message>
        <source>Source: </source>
        <translation>来源：</translation>
    </message>
    <message>
        <source>Time: </source>
        <translation>时间：</translation>
    </message>
    <message>
        <source>Message: </source>
        <translation>消息：</translation>
    </message>
</context>
<context>
    <name>QNetworkCfg</name>
    <message>
        <source>Automatic Network Detection</source>
        <translation>自动网络检测</translation>
    </message>
    <message>
        <source>Enable to set the Packet Size value automatically according to the network when
 the camera is connected.</source>
        <translation>启用后，连接相机时根据网络
自动设置数据包大小。</translation>
    </message>
    <message>
        <source>Automatic Drop Frame</source>
        <translation>自动丢帧</translation>
    </message>
    <message>
        <source>Enable to drop the frame automatically if packet is lost during frame transmission,
and add one to the Errors in the status toolbar.</source>
        <translation>启用后，若帧传输过程中丢包则自动丢弃该帧，
并在状态栏的错误数上加一。</translation>
    </message>
    <message>
        <source>Bandwidth Control</source>
        <translation>带宽控制</translation>
    </message>
    <message>
        <source>Packet Size: -- B</source>
        <translation>数据包大小：-- B</translation>
    </message>
    <message>
        <source>Packet Delay: -- ms</source>
        <translation>数据包延迟：-- ms</translation>
    </message>
    <message>
        <source>Packet Size: %1 B</source>
        <translation>数据包大小：%1 B</translation>
    </message>
    <message>
        <source>Packet Delay: %1 ms</source>
        <translation>数据包延迟：%1 ms</translation>
    </message>
</context>
<context>
    <name>QOptionsWidget</name>
    <message>
        <source>General</source>
        <translation>常规</translation>
    </message>
    <message>
        <source>Recording</source>
        <translation>录像</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>网络</translation>
    </message>
    <message>
        <source>Buffer</source>
        <translation>缓存</translation>
    </message>
    <message>
        <source>Option</source>
        <translation>选项</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Failed to save the options.</source>
        <translation>保存选项失败。</translation>
    </message>
    <message>
        <source>Could not write %1 in the program directory.</source>
        <translation>无法在程序目录中写入 %1。</translation>
    </message>
</context>
<context>
    <name>QRecordingCfg</name>
    <message>
        <source>Saving Path:</source>
        <translation>保存路径：</translation>
    </message>
    <message>
        <source>Recording</source>
        <translation>录像</translation>
    </message>
    <message>
        <source>Video Format:</source>
        <translation>视频格式：</translation>
    </message>
    <message>
        <source>Video Quality:</source>
        <translation>视频质量：</translation>
    </message>
    <message>
        <source>Playback Speed:</source>
        <translation>播放速度：</translation>
    </message>
    <message>
        <source>Original Frame Rate</source>
        <translation>原始帧率</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>自定义</translation>
    </message>
    <message>
        <source>Continuous Capturing</source>
        <translation>连续抓拍</translation>
    </message>
    <message>
        <source>Picture Format:</source>
        <translation>图片格式：</translation>
    </message>
    <message>
        <source>Image Quality:</source>
        <translation>图像质量：</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>普通</translation>
    </message>
    <message>
        <source>Better</source>
        <translation>较好</translation>
    </message>
    <message>
        <source>Best</source>
        <translation>最好</translation>
    </message>
    <message>
        <source>Capture Every</source>
        <translation>每隔</translation>
    </message>
    <message>
        <source>Frame(s)</source>
        <translation>帧</translation>
    </message>
    <message>
        <source>Stop Capturing after</source>
        <translation>停止抓拍于</translation>
    </message>
    <message>
        <source> Frame(s)</source>
        <translation> 帧</translation>
    </message>
    <message>
        <source>Capture by Frame</source>
        <translation>按帧抓拍</translation>
    </message>
    <message>
        <source>Capture by Time</source>
        <translation>按时间抓拍</translation>
    </message>
    <message>
        <source>Second(s)</source>
        <translation>秒</translation>
    </message>
    <message>
        <source>Minute(s)</source>
        <translation>分钟</translation>
    </message>
    <message>
        <source>Hour(s)</source>
        <translation>小时</translation>
    </message>
    <message>
        <source>Capturing Mode</source>
        <translation>抓拍模式</translation>
    </message>
    <message>
        <source>File Naming Rule:</source>
        <translation>文件命名规则：</translation>
    </message>
    <message>
        <source>Prefix:</source>
        <translation>前缀：</translation>
    </message>
    <message>
        <source>Format:</source>
        <translation>格式：</translation>
    </message>
    <message>
        <source>Date and Time</source>
        <translation>日期和时间</translation>
    </message>
    <message>
        <source>Increasing No.</source>
        <translation>递增编号</translation>
    </message>
    <message>
        <source>The saving path doesn't exist.</source>
        <translation>保存路径不存在。</translation>
    </message>
</context>
</TS>