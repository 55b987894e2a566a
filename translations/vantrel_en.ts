<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="zh_CN">
<context>
    <name>Cli</name>
    <message>
        <source>显示程序名称和版本后退出</source>
        <translation>Print the program&apos;s name and version and exit</translation>
    </message>
    <message>
        <source>须为 %1 到 %2 之间的整数，不能是“%3”</source>
        <extracomment>%1 and %2 are the smallest and the largest value, %3 what was given.</extracomment>
        <translation>must be a whole number from %1 to %2, not &quot;%3&quot;</translation>
    </message>
    <message>
        <source>须为 %1 到 %2 之间的整数</source>
        <extracomment>The same for a value that is not valid UTF-8, which is not repeated.</extracomment>
        <translation>must be a whole number from %1 to %2</translation>
    </message>
    <message>
        <source>节的名称，大小写与文件中一致，如 int、String</source>
        <translation>The section, spelt as in the file (e.g. int, String)</translation>
    </message>
    <message>
        <source>键的名称，大小写与文件中一致，如 KeyNum、man</source>
        <translation>The key, spelt as in the file (e.g. KeyNum, man)</translation>
    </message>
    <message>
        <source>节：int（加 --any 时可为任意名称）</source>
        <translation>The section: int (any name with --any)</translation>
    </message>
    <message>
        <source>键及其取值：UartBaud 0-3（波特率），WorkMode 0-4（工作模式），PinTring 0-1（触发电平），KeyHold 0-1（长按连击），KeyDelay 10-255（按键消抖，毫秒），KeyNum 1-64（按键数）（加 --any 时可为任意名称）</source>
        <translation>The key and its values: UartBaud 0-3 (baud rate), WorkMode 0-4 (work mode), PinTring 0-1 (trigger level), KeyHold 0-1 (long-press repeat), KeyDelay 10-255 (debounce, ms), KeyNum 1-64 (number of keys) (any name with --any)</translation>
    </message>
    <message>
        <source>十进制整数，在该键的取值范围内（加 --any 时为任意 32 位整数）</source>
        <translation>A decimal whole number within the key&apos;s range (any 32-bit integer with --any)</translation>
    </message>
    <message>
        <source>节：String（加 --any 时可为任意名称）</source>
        <translation>The section: String (any name with --any)</translation>
    </message>
    <message>
        <source>键：man（厂商名称），phone（联系电话），www（网址）（加 --any 时可为任意名称）</source>
        <translation>The key: man (vendor&apos;s name), phone (telephone), www (website) (any name with --any)</translation>
    </message>
    <message>
        <source>文本，须能以 GBK 编码</source>
        <translation>The text; GBK must be able to encode it</translation>
    </message>
    <message>
        <source>写入任意的节和键，不检查名称和取值（整数可为任意 32 位整数）</source>
        <translation>Write any section and key, without checking names or values (any 32-bit integer)</translation>
    </message>
</context>
<context>
    <name>ConfigToolDlg</name>
    <message>
        <source>键盘</source>
        <translation>Keyboard</translation>
    </message>
    <message>
        <source>鼠标</source>
        <translation>Mouse</translation>
    </message>
    <message>
        <source>载入方案(&amp;L)...</source>
        <translation>&amp;Load profile...</translation>
    </message>
    <message>
        <source>保存方案(&amp;S)...</source>
        <translation>&amp;Save profile...</translation>
    </message>
    <message>
        <source>载入方案</source>
        <translation>Load profile</translation>
    </message>
    <message>
        <source>方案 (*.yaml *.yml);;所有文件 (*)</source>
        <translation>Profiles (*.yaml *.yml);;All files (*)</translation>
    </message>
    <message>
        <source>保存方案</source>
        <translation>Save profile</translation>
    </message>
    <message>
        <source>方案 (*.yaml *.yml)</source>
        <translation>Profiles (*.yaml *.yml)</translation>
    </message>
</context>
<context>
    <name>Dialog100</name>
    <message>
        <source>关于Vantrel V2.0 Dize</source>
        <translation>About Vantrel V2.0 Dize</translation>
    </message>
    <message>
        <source>Vantrel V2.0 Zaro版</source>
        <translation>Vantrel V2.0 Zaro Edition</translation>
    </message>
    <message>
        <source>USB 可编程按键模块配置工具</source>
        <translation>USB key module configurator</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>Dialog102</name>
    <message>
        <source>参数设置</source>
        <translation>Parameters</translation>
    </message>
    <message>
        <source>波特率</source>
        <translation>Baud rate</translation>
    </message>
    <message>
        <source>禁用</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>工作模式</source>
        <translation>Work mode</translation>
    </message>
    <message>
        <source>单键盘</source>
        <translation>Keyboard only</translation>
    </message>
    <message>
        <source>单鼠标</source>
        <translation>Mouse only</translation>
    </message>
    <message>
        <source>键鼠组合</source>
        <translation>Keyboard + mouse</translation>
    </message>
    <message>
        <source>单游戏柄</source>
        <translation>Gamepad only</translation>
    </message>
    <message>
        <source>键鼠游戏柄组合</source>
        <translation>Keyboard + mouse + gamepad</translation>
    </message>
    <message>
        <source>参数写入</source>
        <translation>Write</translation>
    </message>
    <message>
        <source>查找模块</source>
        <translation>Find module</translation>
    </message>
    <message>
        <source>日志显示</source>
        <translation>Log</translation>
    </message>
    <message>
        <source>操作</source>
        <translation>Operation</translation>
    </message>
    <message>
        <source>清空显示</source>
        <translation>Clear log</translation>
    </message>
    <message>
        <source>恢复出厂</source>
        <translation>Factory reset</translation>
    </message>
    <message>
        <source>键值写入</source>
        <translation>Write key</translation>
    </message>
    <message>
        <source>模块</source>
        <translation>Module</translation>
    </message>
    <message>
        <source>按键</source>
        <translation>Key</translation>
    </message>
    <message>
        <source>低电平</source>
        <translation>Low</translation>
    </message>
    <message>
        <source>高电平</source>
        <translation>High</translation>
    </message>
    <message>
        <source>按键消抖</source>
        <translation>Debounce</translation>
    </message>
    <message>
        <source>长按连击</source>
        <translation>Repeat</translation>
    </message>
    <message>
        <source>是</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>否</source>
        <translation>No</translation>
    </message>
    <message>
        <source>触发电平</source>
        <translation>Trigger level</translation>
    </message>
    <message>
        <source>厂家名称</source>
        <translation>Manufacturer</translation>
    </message>
    <message>
        <source>联系方式</source>
        <translation>Contact</translation>
    </message>
    <message>
        <source>网址</source>
        <translation>Website</translation>
    </message>
    <message>
        <source>注意：键值写入后，需拔掉USB手柄（开关），3S后重新插上，方可正常使用。</source>
        <translation>Note: after writing keys, unplug the module, wait 3 s and plug it in again before use.</translation>
    </message>
    <message>
        <source>注意:参数写入按钮,只有更改模块长按连接,按键消抖的参数,才能点击。</source>
        <translation>Note: click Write only to change the module&apos;s repeat or debounce setting.</translation>
    </message>
</context>
<context>
    <name>Dialog130</name>
    <message>
        <source>无</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>上</source>
        <translation>↑</translation>
    </message>
    <message>
        <source>下</source>
        <translation>↓</translation>
    </message>
    <message>
        <source>左</source>
        <translation>←</translation>
    </message>
    <message>
        <source>右</source>
        <translation>→</translation>
    </message>
    <message>
        <source>空格</source>
        <translation>Space</translation>
    </message>
    <message>
        <source>静音</source>
        <translation>Mute</translation>
    </message>
    <message>
        <source>音量加</source>
        <translation>Vol+</translation>
    </message>
    <message>
        <source>上一首</source>
        <translation>Prev</translation>
    </message>
    <message>
        <source>暂停/播放</source>
        <translation>Play/pause</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>音量减</source>
        <translation>Vol-</translation>
    </message>
    <message>
        <source>下一首</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>快进</source>
        <translation>FFwd</translation>
    </message>
    <message>
        <source>键盘设置（支持所有按键）</source>
        <translation>Keyboard (all keys supported)</translation>
    </message>
    <message>
        <source>组合键</source>
        <translation>Modifiers</translation>
    </message>
    <message>
        <source>特殊键</source>
        <translation>Special keys</translation>
    </message>
    <message>
        <source>数字/字母/符号</source>
        <translation>Character</translation>
    </message>
    <message>
        <source>自定义</source>
        <translation>Custom</translation>
    </message>
    <message>
        <source>按键HID码</source>
        <translation>HID code</translation>
    </message>
    <message>
        <source>多媒体键</source>
        <translation>Media keys</translation>
    </message>
</context>
<context>
    <name>Dialog131</name>
    <message>
        <source>无</source>
        <translation>None</translation>
    </message>
    <message>
        <source>左移</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>上移</source>
        <translation>Up</translation>
    </message>
    <message>
        <source>下移</source>
        <translation>Down</translation>
    </message>
    <message>
        <source>右移</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>鼠标设置</source>
        <translation>Mouse</translation>
    </message>
    <message>
        <source>按键</source>
        <translation>Buttons</translation>
    </message>
    <message>
        <source>左键</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>中键</source>
        <translation>Middle</translation>
    </message>
    <message>
        <source>右键</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>鼠标像素移动</source>
        <translation>Pointer move (pixels)</translation>
    </message>
    <message>
        <source>滚轮操作</source>
        <translation>Wheel</translation>
    </message>
    <message>
        <source>刻度</source>
        <translation>ticks</translation>
    </message>
    <message>
        <source>往前滚动</source>
        <translation>Forward</translation>
    </message>
    <message>
        <source>往后滚动</source>
        <translation>Backward</translation>
    </message>
</context>
<context>
    <name>Dialog132</name>
    <message>
        <source>左</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>上</source>
        <translation>Up</translation>
    </message>
    <message>
        <source>下</source>
        <translation>Down</translation>
    </message>
    <message>
        <source>右</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>游戏杆设置</source>
        <translation>Gamepad</translation>
    </message>
    <message>
        <source>按键</source>
        <translation>Buttons</translation>
    </message>
    <message>
        <source>按键1</source>
        <translation>Button 1</translation>
    </message>
    <message>
        <source>按键2</source>
        <translation>Button 2</translation>
    </message>
    <message>
        <source>按键3</source>
        <translation>Button 3</translation>
    </message>
    <message>
        <source>按键4</source>
        <translation>Button 4</translation>
    </message>
    <message>
        <source>按键5</source>
        <translation>Button 5</translation>
    </message>
    <message>
        <source>按键6</source>
        <translation>Button 6</translation>
    </message>
    <message>
        <source>按键7</source>
        <translation>Button 7</translation>
    </message>
    <message>
        <source>按键8</source>
        <translation>Button 8</translation>
    </message>
    <message>
        <source> 无</source>
        <translation>None</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>配置文件丢失,请检查!</source>
        <translation>The configuration file is missing. Please check!</translation>
    </message>
    <message>
        <source>配置文件保存失败：%1</source>
        <extracomment>%1 says which file and why.</extracomment>
        <translation>The configuration file could not be saved: %1</translation>
    </message>
    <message>
        <source>设备初始化失败</source>
        <translation>The device could not be initialised.</translation>
    </message>
    <message>
        <source>模块不在线</source>
        <translation>The module is not connected.</translation>
    </message>
    <message>
        <source>此模块非法，请检查！</source>
        <translation>This is not a valid module. Please check it!</translation>
    </message>
    <message>
        <source>注意，按键消抖值不能小于10 MS</source>
        <translation>Note: the key debounce time cannot be less than 10 ms.</translation>
    </message>
    <message>
        <source>注意，按键消抖值不能大于255 MS</source>
        <translation>Note: the key debounce time cannot be more than 255 ms.</translation>
    </message>
    <message>
        <source>注意，按键编号必须在 KEY-1 到 KEY-64 之间</source>
        <translation>Note: the key number must be between KEY-1 and KEY-64.</translation>
    </message>
    <message>
        <source>注意，按键动作类型无效</source>
        <translation>Note: the key action type is not valid.</translation>
    </message>
    <message>
        <source>注意，参数值超出范围</source>
        <translation>Note: a parameter value is out of range.</translation>
    </message>
    <message>
        <source>写命令错误，请检查模块是否在线，或者重新点击查找设备再试。</source>
        <translation>Command write error. Check that the module is connected, or click Find module again and retry.</translation>
    </message>
    <message>
        <source>写数据错误</source>
        <translation>Data write error.</translation>
    </message>
    <message>
        <source>读数据错误</source>
        <translation>Data read error.</translation>
    </message>
    <message>
        <source>无法创建模拟模块映像文件：%1（%2）</source>
        <extracomment>%1 is the image file, %2 what the platform said.</extracomment>
        <translation>Cannot create the virtual module image file: %1 (%2)</translation>
    </message>
    <message>
        <source>无法使用模拟模块映像文件：%1（%2）</source>
        <extracomment>%1 is the image file, %2 why it cannot be used.</extracomment>
        <translation>Cannot use the virtual module image file: %1 (%2)</translation>
    </message>
    <message>
        <source>模拟模块映像文件大小错误：%1 有 %2 字节，应为 %3 字节</source>
        <extracomment>%1 is the image file, %2 its size and %3 the size it should have, in bytes.</extracomment>
        <translation>The virtual module image file has the wrong size: %1 has %2 bytes, it should have %3 bytes.</translation>
    </message>
    <message>
        <source>向上像素移动数值设置过大,设置值不应超过127</source>
        <translation>The upward move is too large: it cannot be more than 127 pixels.</translation>
    </message>
    <message>
        <source>向下像素移动数值设置过大,设置值不应超过127</source>
        <translation>The downward move is too large: it cannot be more than 127 pixels.</translation>
    </message>
    <message>
        <source>向左像素移动数值设置过大,设置值不应超过127</source>
        <translation>The move to the left is too large: it cannot be more than 127 pixels.</translation>
    </message>
    <message>
        <source>向右像素移动数值设置过大,设置值不应超过127</source>
        <translation>The move to the right is too large: it cannot be more than 127 pixels.</translation>
    </message>
    <message>
        <source>滚动刻度数值设置过大,设置值不应超过127</source>
        <translation>The wheel tick count is too large: it cannot be more than 127.</translation>
    </message>
    <message>
        <source>配置写入失败</source>
        <translation>Writing the parameters failed.</translation>
    </message>
    <message>
        <source> 配置写入完成</source>
        <translation>The parameters have been written.</translation>
    </message>
    <message>
        <source>恢复出厂失败</source>
        <translation>The factory reset failed.</translation>
    </message>
    <message>
        <source>恢复出厂设置完成</source>
        <translation>The factory settings have been restored.</translation>
    </message>
    <message>
        <source>请先选择按键</source>
        <translation>Please select a key first.</translation>
    </message>
    <message>
        <source>设置失败!!</source>
        <translation>Writing the key failed!</translation>
    </message>
    <message>
        <source>方案写入完成</source>
        <translation>The profile has been written.</translation>
    </message>
    <message>
        <source>方案保存完成</source>
        <translation>The profile has been saved.</translation>
    </message>
    <message>
        <source>工具不读取节 [%1]，它读取的节：%2；写入其他名称请加 --any</source>
        <extracomment>%1 the section given, %2 the sections the tool reads.</extracomment>
        <translation>The tool reads no section [%1]; it reads the sections %2. To write another name, add --any</translation>
    </message>
    <message>
        <source>工具不读取节 [%1] 中的 %2，它在此节读取的键：%3；写入其他名称请加 --any</source>
        <extracomment>%1 the section, %2 the key given, %3 the keys the tool reads there.</extracomment>
        <translation>The tool reads no %2 in section [%1]; there it reads the keys %3. To write another name, add --any</translation>
    </message>
    <message>
        <source>[%1] %2 是文本，请用 config set-text 写入</source>
        <extracomment>%1 the section, %2 the key.</extracomment>
        <translation>[%1] %2 is a text: write it with config set-text</translation>
    </message>
    <message>
        <source>[%1] %2 是整数，请用 config set 写入</source>
        <extracomment>%1 the section, %2 the key.</extracomment>
        <translation>[%1] %2 is a whole number: write it with config set</translation>
    </message>
    <message>
        <source>[%1] %2 须为 %3 到 %4 之间的整数，不能是“%5”</source>
        <extracomment>%1 the section, %2 the key, %3 and %4 the smallest and the largest value the tool takes, %5 what was given.</extracomment>
        <translation>[%1] %2 must be a whole number from %3 to %4, not &quot;%5&quot;</translation>
    </message>
    <message>
        <source>%1 中没有节 [%2]，文件中的节：%3</source>
        <extracomment>%1 the file, %2 the section asked for, %3 the sections of the file.</extracomment>
        <translation>%1 has no section [%2]; its sections are %3</translation>
    </message>
    <message>
        <source>%1 中没有节 [%2]，文件中没有任何节</source>
        <extracomment>%1 the file, %2 the section asked for.</extracomment>
        <translation>%1 has no section [%2]; it has no sections at all</translation>
    </message>
    <message>
        <source>%1 的节 [%2] 中没有 %3，此节的键：%4</source>
        <extracomment>%1 the file, %2 the section, %3 the key asked for, %4 the keys of the section.</extracomment>
        <translation>Section [%2] of %1 has no %3; its keys are %4</translation>
    </message>
    <message>
        <source>%1 的节 [%2] 中没有 %3，此节没有键</source>
        <extracomment>%1 the file, %2 the section, %3 the key asked for.</extracomment>
        <translation>Section [%2] of %1 has no %3; it has no keys</translation>
    </message>
    <message>
        <source>模拟模块映像文件不存在：%1</source>
        <extracomment>%1 is the image file.</extracomment>
        <translation>The virtual module image file does not exist: %1</translation>
    </message>
</context>
<context>
    <name>StringTable</name>
    <message>
        <source>关于 Vantrel V1.0(&amp;A)...</source>
        <translation>&amp;About Vantrel V1.0...</translation>
    </message>
</context>
</TS>
