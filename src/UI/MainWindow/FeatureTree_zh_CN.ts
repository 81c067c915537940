<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>QWidget</name>
    <message>
        <source>The enumeration &quot;%1&quot; has more than %2 entries; only the first %2 are offered.</source>
        <translation>枚举“%1”的条目超过 %2 个，只提供前 %2 个。</translation>
    </message>
    <message>
        <source>The camera&apos;s description holds a chain of value references longer than %1 links; it is followed only that far.</source>
        <translation>相机的XML描述中有一条超过 %1 级的值引用链，仅跟踪到第 %1 级。</translation>
    </message>
    <message>
        <source>The camera&apos;s description has more than %1 features in its categories; the feature tree shows only the first %1.</source>
        <translation>相机的XML描述中类别所含属性超过 %1 个，属性树只显示前 %1 个。</translation>
    </message>
    <message>
        <source>The camera&apos;s description nests categories deeper than %1 levels; the feature tree shows only that many.</source>
        <translation>相机的XML描述中类别嵌套超过 %1 层，属性树只显示前 %1 层。</translation>
    </message>
    <message>
        <source>The favourites file &quot;%1&quot; cannot be read; the program starts without favourites.</source>
        <translation>无法读取收藏夹文件“%1”；程序将在没有收藏项的情况下启动。</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>搜索</translation>
    </message>
    <message>
        <source>User Level:</source>
        <translation>用户级别：</translation>
    </message>
    <message>
        <source>Feature Description</source>
        <translation>属性描述</translation>
    </message>
    <message>
        <source>Guru</source>
        <translation>大师</translation>
    </message>
    <message>
        <source>Expert</source>
        <translation>专家</translation>
    </message>
    <message>
        <source>Beginner</source>
        <translation>初级</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>刷新</translation>
    </message>
    <message>
        <source>Feature</source>
        <translation>属性</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>值</translation>
    </message>
    <message>
        <source>Add to Favorites</source>
        <translation>添加到收藏夹</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>移除</translation>
    </message>
    <message>
        <source>Remove All</source>
        <translation>全部移除</translation>
    </message>
    <message>
        <source>Creating Favorites failed.</source>
        <translation>创建收藏夹失败。</translation>
    </message>
    <message>
        <source>True</source>
        <translation>真</translation>
    </message>
    <message>
        <source>False</source>
        <translation>假</translation>
    </message>
    <message>
        <source>Node &apos;%1&apos;: Execution failed. %2</source>
        <translation>节点“%1”：执行失败。%2</translation>
    </message>
    <message>
        <source>Node &apos;%1&apos;:failed to save value &apos;%2&apos;. %3</source>
        <translation>节点“%1”：保存值“%2”失败。%3</translation>
    </message>
    <message>
        <source>Failed to set the attribute value.</source>
        <translation>设置属性值失败。</translation>
    </message>
    <message>
        <source>The camera will reboot. Please reconnect the
camera later.</source>
        <translation>相机将重新启动。请稍后重新连接
相机。</translation>
    </message>
    <message>
        <source>Recommended value: %1</source>
        <translation>推荐值：%1</translation>
    </message>
    <message>
        <source>Attribute Description</source>
        <translation>属性描述</translation>
    </message>
    <message>
        <source>Attribute</source>
        <translation>属性</translation>
    </message>
    <message>
        <source>Thread is running.</source>
        <translation>线程正在运行。</translation>
    </message>
    <message>
        <source>Save Attributes</source>
        <translation>保存属性</translation>
    </message>
    <message>
        <source>Load Attribute</source>
        <translation>加载属性</translation>
    </message>
    <message>
        <source>Saving attributes failed.</source>
        <translation>保存属性失败。</translation>
    </message>
    <message>
        <source>Loading attributes completed.</source>
        <translation>加载属性完成。</translation>
    </message>
    <message>
        <source>Loading attributes failed.</source>
        <translation>加载属性失败。</translation>
    </message>
    <message>
        <source>The camera refused: %1</source>
        <translation>相机拒绝了：%1</translation>
    </message>
    <message>
        <source>The file cannot be read.</source>
        <translation>无法读取该文件。</translation>
    </message>
    <message>
        <source>The file is not a regular file.</source>
        <translation>该文件不是普通文件。</translation>
    </message>
    <message>
        <source>The file is larger than %1 bytes.</source>
        <translation>该文件大于 %1 字节。</translation>
    </message>
    <message>
        <source>The file&apos;s elements are nested deeper than %1 levels.</source>
        <translation>该文件的元素嵌套超过 %1 层。</translation>
    </message>
    <message>
        <source>The file is not well-formed XML (line %1: %2).</source>
        <translation>该文件不是格式正确的 XML（第 %1 行：%2）。</translation>
    </message>
    <message>
        <source>The file was saved from a camera of the model &quot;%1&quot;; this camera is a &quot;%2&quot;.</source>
        <translation>该文件保存自型号为“%1”的相机；当前相机型号为“%2”。</translation>
    </message>
    <message>
        <source>Values not valid for their type, not written: %1</source>
        <translation>以下值与其类型不符，未写入：%1</translation>
    </message>
</context>
</TS>
