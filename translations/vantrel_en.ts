<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="zh_CN">
<context>
    <name>Cli</name>
    <message>
        <source>Vantrel 按键模块配置工具</source>
        <translation>Vantrel key module configuration tool</translation>
    </message>
    <message>
        <source>显示此帮助并退出</source>
        <translation>Print this help message and exit</translation>
    </message>
    <message>
        <source>使用此配置文件</source>
        <translation>Use this configuration file</translation>
    </message>
    <message>
        <source>所有文字的语言：zh（中文，默认）或 en（英文）；未给出时取环境变量 VANTREL_LANG</source>
        <translation>Language of every text: zh (Chinese, the default) or en (English); without it, the environment variable VANTREL_LANG</translation>
    </message>
    <message>
        <source>没有这种语言的文字：%1（可用 zh 或 en）</source>
        <translation>No texts in the language %1 (zh or en)</translation>
    </message>
    <message>
        <source>环境变量 VANTREL_LANG 要求的语言没有文字：%1；仍用中文</source>
        <translation>VANTREL_LANG asks for a language without texts: %1; Chinese is used</translation>
    </message>
    <message>
        <source>不是有效的 UTF-8 文本</source>
        <translation>not valid UTF-8 text</translation>
    </message>
    <message>
        <source>用法</source>
        <translation>Usage</translation>
    </message>
    <message>
        <source>选项</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>命令</source>
        <translation>Commands</translation>
    </message>
    <message>
        <source>参数</source>
        <translation>Arguments</translation>
    </message>
    <message>
        <source>（必需）</source>
        <translation>(required)</translation>
    </message>
    <message>
        <source>文件</source>
        <translation>FILE</translation>
    </message>
    <message>
        <source>语言</source>
        <translation>LANGUAGE</translation>
    </message>
    <message>
        <source>多余的参数：%1</source>
        <translation>Unexpected arguments: %1</translation>
    </message>
    <message>
        <source>缺少命令：请给出一个命令</source>
        <translation>No command given: give one command</translation>
    </message>
    <message>
        <source>无法理解的值：%1</source>
        <translation>Value not understood: %1</translation>
    </message>
    <message>
        <source>选项的值的个数不对：%1</source>
        <translation>Wrong number of values for %1</translation>
    </message>
    <message>
        <source>命令行有误：%1</source>
        <translation>Command line error: %1</translation>
    </message>
    <message>
        <source>vantrel-cli 出错：%1</source>
        <translation>vantrel-cli: %1</translation>
    </message>
    <message>
        <source>无法写入标准输出，输出不完整</source>
        <translation>cannot write the standard output: the output is incomplete</translation>
    </message>
    <message>
        <source>无法写入标准输出（%1），输出不完整</source>
        <extracomment>%1 the system&apos;s reason, e.g. No space left on device.</extracomment>
        <translation>cannot write the standard output (%1): the output is incomplete</translation>
    </message>
    <message>
        <source>使用模拟模块，其存储器保存在此文件中（256 字节的原始映像）</source>
        <translation>Use a virtual module whose memory is kept in FILE (a raw 256-byte image)</translation>
    </message>
    <message>
        <source>可选项</source>
        <translation>OPTIONS</translation>
    </message>
    <message>
        <source>一个命令</source>
        <translation>COMMAND</translation>
    </message>
    <message>
        <source>列出模块的各个 HID 接口、能否打开，以及本工具使用哪一个</source>
        <translation>List the module&apos;s HID interfaces, whether each can be opened, and which one the tool uses</translation>
    </message>
    <message>
        <source>factory-reset: 参数与 KEY-1 到 KEY-30 恢复为出厂值</source>
        <translation>factory-reset: the parameters and KEY-1 to KEY-30 back to their factory values</translation>
    </message>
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
    <message>
        <source>读取或准备配置文件</source>
        <translation>Read or prepare the configuration file</translation>
    </message>
    <message>
        <source>显示一个键解扰后的值</source>
        <translation>Print the descrambled value of a key</translation>
    </message>
    <message>
        <source>写入一个整数值（加扰）</source>
        <translation>Write an integer value, scrambled</translation>
    </message>
    <message>
        <source>写入一个文本值（GBK 编码并加扰）</source>
        <translation>Write a text value, in GBK and scrambled</translation>
    </message>
    <message>
        <source>按工具的读法显示它读取的九个值</source>
        <translation>Print the nine values the tool reads, as the tool takes them</translation>
    </message>
    <message>
        <source>查找并识别模块</source>
        <translation>Find and identify the module</translation>
    </message>
    <message>
        <source>写入 KEY-N 的按键记录（N 从 1 数起）：用 --type 和 --code 给出代码字节，或按编辑页面的方式组合一个动作（keyboard、mouse、gamepad）</source>
        <translation>Write the key record of KEY-N (N counted from 1): either raw code bytes with --type and --code, or an action composed as the editor pages do (keyboard, mouse, gamepad)</translation>
    </message>
    <message>
        <source>按键编号，1 到 64</source>
        <translation>Key number, 1 to 64</translation>
    </message>
    <message>
        <source>动作类型：0 键盘，1 鼠标，2 游戏柄</source>
        <translation>Action type: 0 keyboard, 1 mouse, 2 gamepad</translation>
    </message>
    <message>
        <source>两个十六进制代码字节，例如 00 3A</source>
        <translation>The two code bytes in hex, e.g. 00 3A</translation>
    </message>
    <message>
        <source>不是十六进制字节（00 到 FF）：%1</source>
        <translation>not a hex byte (00 to FF): %1</translation>
    </message>
    <message>
        <source>要么给出 --type 和 --code，要么给出一种动作</source>
        <translation>give either --type and --code or an action kind</translation>
    </message>
    <message>
        <source>缺少 --type 和 --code，或一种动作（keyboard、mouse、gamepad）</source>
        <translation>--type and --code, or an action kind (keyboard, mouse, gamepad), is required</translation>
    </message>
    <message>
        <source>写入模块参数</source>
        <translation>Write the module&apos;s parameters</translation>
    </message>
    <message>
        <source>串口波特率：0 禁用，1 4800，2 9600，3 115200</source>
        <translation>Serial baud: 0 off, 1 4800, 2 9600, 3 115200</translation>
    </message>
    <message>
        <source>工作模式：0 单键盘，1 单鼠标，2 键鼠组合，3 单游戏柄，4 键鼠游戏柄组合</source>
        <translation>Work mode: 0 keyboard, 1 mouse, 2 keyboard+mouse, 3 gamepad, 4 keyboard+mouse+gamepad</translation>
    </message>
    <message>
        <source>长按连击：0 是，1 否</source>
        <translation>Long-press repeat: 0 yes, 1 no</translation>
    </message>
    <message>
        <source>按键消抖时间，毫秒（10 到 255）</source>
        <translation>Key debounce time in ms (10 to 255)</translation>
    </message>
    <message>
        <source>恢复出厂设置</source>
        <translation>Restore the factory settings</translation>
    </message>
    <message>
        <source>显示模拟模块的存储器（需要 --simulate）</source>
        <translation>Print the virtual module&apos;s memory (needs --simulate)</translation>
    </message>
    <message>
        <source>dump 只能用于模拟模块：请给出 --simulate 文件</source>
        <translation>dump works on the virtual module only: give --simulate FILE</translation>
    </message>
    <message>
        <source>按编辑页面的组合方式，显示一个动作的两个代码字节（十六进制）和说明</source>
        <translation>Print the code bytes (hex) and the description of an action, as the editor page composes it</translation>
    </message>
    <message>
        <source>键盘动作：修饰键，加至多一个按键、字符或 HID 码</source>
        <translation>A keyboard action: modifiers with at most one key, character or HID code</translation>
    </message>
    <message>
        <source>鼠标动作：按键，加至多一个指针移动或滚轮动作</source>
        <translation>A mouse action: buttons with at most one pointer move or wheel motion</translation>
    </message>
    <message>
        <source>游戏柄动作：八个按键之一</source>
        <translation>A gamepad action: one of eight buttons</translation>
    </message>
    <message>
        <source>勾选 %1</source>
        <extracomment>%1 is the name of a modifier key.</extracomment>
        <translation>Check %1</translation>
    </message>
    <message>
        <source>点选一个特殊键：%1</source>
        <extracomment>%1 lists the names.</extracomment>
        <translation>Click a special key: %1</translation>
    </message>
    <message>
        <source>点选功能键 F1-F12</source>
        <translation>Click function key F1-F12</translation>
    </message>
    <message>
        <source>点选一个多媒体键：%1</source>
        <extracomment>%1 lists the names.</extracomment>
        <translation>Click a multimedia key: %1</translation>
    </message>
    <message>
        <source>点入字符输入框并键入这一个字符（没有对应按键用法码的字符不能写入）</source>
        <translation>Click into the character entry and type this one character (one that no key usage stands for cannot be written)</translation>
    </message>
    <message>
        <source>点入 HID 码输入框并键入此十进制用法码</source>
        <translation>Click into the HID-code entry and type this decimal usage</translation>
    </message>
    <message>
        <source>勾选左键</source>
        <translation>Check the left button</translation>
    </message>
    <message>
        <source>勾选中键</source>
        <translation>Check the middle button</translation>
    </message>
    <message>
        <source>勾选右键</source>
        <translation>Check the right button</translation>
    </message>
    <message>
        <source>按入一个像素输入框：%1</source>
        <extracomment>%1 lists the directions.</extracomment>
        <translation>Press in a pixel field: %1</translation>
    </message>
    <message>
        <source>在 --move 的像素输入框中键入此十进制数</source>
        <translation>Type this decimal number into the pixel field of --move</translation>
    </message>
    <message>
        <source>转动滚轮：%1</source>
        <extracomment>%1 lists the directions.</extracomment>
        <translation>Turn the wheel: %1</translation>
    </message>
    <message>
        <source>在 --wheel 的格数输入框中键入此十进制数</source>
        <translation>Type this decimal number into the tick field of --wheel</translation>
    </message>
    <message>
        <source>点选第 N 个按键（1-8）；不给出时为“无”</source>
        <translation>Click button N (1-8); without it, none</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>NAME</translation>
    </message>
    <message>
        <source>字符</source>
        <translation>CHARACTER</translation>
    </message>
    <message>
        <source>方向</source>
        <translation>DIRECTION</translation>
    </message>
    <message>
        <source>模拟模块（与 --simulate 同用）</source>
        <translation>Virtual module (with --simulate)</translation>
    </message>
    <message>
        <source>模拟模块提供的 HID 接口号，按枚举顺序，以逗号分隔（-1：未报告接口号），或 &quot;none&quot;；默认 1,2</source>
        <translation>The HID interface numbers the virtual module offers, in enumeration order, separated by commas (-1: none reported), or &quot;none&quot;; default 1,2</translation>
    </message>
    <message>
        <source>列表</source>
        <translation>LIST</translation>
    </message>
    <message>
        <source>不是接口号列表：%1</source>
        <translation>not a list of interface numbers: %1</translation>
    </message>
    <message>
        <source>故障</source>
        <translation>FAULT</translation>
    </message>
    <message>
        <source>没有这种故障：%1</source>
        <translation>unknown fault: %1</translation>
    </message>
    <message>
        <source>需要</source>
        <translation>Needs</translation>
    </message>
    <message>
        <source>不能与之同用</source>
        <translation>Excludes</translation>
    </message>
    <message>
        <source>检查方案（YAML），并把其中的参数和按键动作写入模块</source>
        <translation>Check a profile (YAML) and write its parameters and key actions to the module</translation>
    </message>
    <message>
        <source>方案文件</source>
        <translation>The profile</translation>
    </message>
    <message>
        <source>不写入，只列出每条记录的地址和字节</source>
        <translation>Print the address and bytes of every record instead of writing</translation>
    </message>
    <message>
        <source>把本工具写入模块的内容写成方案（- 表示标准输出）</source>
        <translation>Write a profile of what this tool has written to the module (- for stdout)</translation>
    </message>
    <message>
        <source>要写的方案文件</source>
        <translation>The profile to write</translation>
    </message>
    <message>
        <source>模块的记录标识（export 列出的那样），用于模块没有连接时</source>
        <translation>The module&apos;s record id (as export lists them), when it is not attached</translation>
    </message>
    <message>
        <source>标识</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>parameters = %1work-mode %2，long-press-repeat %3，debounce %4 毫秒</source>
        <extracomment>%1 the baud part (kBaudPartText) or nothing, %2 the work mode, %3 yes or no, %4 the debounce time.</extracomment>
        <translation>parameters = %1work-mode %2, long-press-repeat %3, debounce %4 ms</translation>
    </message>
    <message>
        <source>baud %1，</source>
        <extracomment>%1 the baud setting (1-3).</extracomment>
        <translation>baud %1, </translation>
    </message>
    <message>
        <source>%1：模块 %2 的方案</source>
        <extracomment>%1 the file, %2 the module&apos;s id.</extracomment>
        <translation>%1: profile of module %2</translation>
    </message>
    <message>
        <source>parameters：地址 %1：%2  （-- 保持模块中原有的值）</source>
        <extracomment>%1 the module address, %2 the bytes.</extracomment>
        <translation>parameters: address %1: %2  (-- kept as the module holds it)</translation>
    </message>
    <message>
        <source>KEY-%1：地址 %2：%3  %4</source>
        <extracomment>%1 the key number, %2 the module address, %3 the record&apos;s bytes, %4 the action&apos;s description.</extracomment>
        <translation>KEY-%1: address %2: %3  %4</translation>
    </message>
    <message>
        <source>缺少必需的 %1</source>
        <translation>%1 is required</translation>
    </message>
    <message>
        <source>导出模块中实际的内容（读取模块，像 read --all 那样），而不是本工具写入的记录</source>
        <translation>Export what the module actually holds (read from it, as read --all does) instead of the record of this tool&apos;s writes</translation>
    </message>
    <message>
        <source>读取模块中的内容：参数和 KEY-1 到 KEY-12 的动作（都在识别模块时读到的 64 个字节里）</source>
        <translation>Read what the module holds: the parameters and the actions of KEY-1 to KEY-12 (all in the 64 bytes read when the module is identified)</translation>
    </message>
    <message>
        <source>再用同一读取命令读出按键表的其余部分（到 KEY-64）；模块不回答或不理会地址时就停下，并说明哪些按键没有读到</source>
        <translation>Then read the rest of the key table (to KEY-64) with the same read command; stop where the module does not answer or ignores the address, and say which keys were not read</translation>
    </message>
    <message>
        <source>写入后读回写入的地址，并报告每个不同的字节</source>
        <translation>After writing, read the written addresses back and report every byte that differs</translation>
    </message>
    <message>
        <source>校验通过：读回的 %1 个字节与写入的一致</source>
        <extracomment>%1 the number of bytes.</extracomment>
        <translation>Verified: the %1 bytes read back are those written</translation>
    </message>
    <message>
        <source>让模拟模块出错：init、open、read-timeout，或第 N 次的 command-write:N、data-write:N、read:N，data-lost:N（第 N 次写入数据显示成功，模块却没有保存）；或改变它回答读取的方式：reads-ignore-address（总是从地址 0 回答），reads-first-64（不回答地址 64 及以后的读取）（可多次给出）</source>
        <translation>Make the virtual module fail: init, open, read-timeout, or the N-th command-write:N, data-write:N, read:N, data-lost:N (the N-th data write is taken as a success and the module keeps none of it); or change how it answers reads: reads-ignore-address (always answers from address 0), reads-first-64 (does not answer reads at address 64 and beyond) (may be repeated)</translation>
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
    <message>
        <source>读取模块</source>
        <translation>Read module</translation>
    </message>
    <message>
        <source>文件(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>退出(&amp;X)</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>模块(&amp;M)</source>
        <translation>&amp;Module</translation>
    </message>
    <message>
        <source>查找模块(&amp;F)</source>
        <translation>&amp;Find module</translation>
    </message>
    <message>
        <source>读取模块(&amp;R)</source>
        <translation>&amp;Read module</translation>
    </message>
    <message>
        <source>恢复出厂(&amp;T)</source>
        <translation>Factory rese&amp;t</translation>
    </message>
    <message>
        <source>帮助(&amp;H)</source>
        <translation>&amp;Help</translation>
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
        <source>无法保存模拟模块映像文件：%1（%2）。写入的内容没有保存在其中。</source>
        <extracomment>%1 is the image file, %2 why it could not be saved.</extracomment>
        <translation>Cannot save the virtual module image file: %1 (%2). What was written is not kept in it.</translation>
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
        <source>%1 不是有效的 UTF-8 文本</source>
        <translation>%1 is not valid UTF-8 text</translation>
    </message>
    <message>
        <source>%1 没有名称“%2”（可用：%3）</source>
        <extracomment>%1 the option, %2 the name given, %3 the names it takes.</extracomment>
        <translation>unknown %1 name &quot;%2&quot; (one of: %3)</translation>
    </message>
    <message>
        <source>%1 取 %2 到 %3，不能是 %4</source>
        <extracomment>%1 the option, %2 and %3 the range, %4 the number given.</extracomment>
        <translation>%1 takes %2 to %3, not %4</translation>
    </message>
    <message>
        <source>%1、%2、%3、%4、%5 最多只能用一个</source>
        <extracomment>%1 to %5 the options that give the key (--key, --fn, --media, --char, --hid).</extracomment>
        <translation>use at most one of %1, %2, %3, %4, %5</translation>
    </message>
    <message>
        <source>%1 和 %2 最多只能用一个</source>
        <extracomment>%1 and %2 the motions (--move, --wheel).</extracomment>
        <translation>use at most one of %1 and %2</translation>
    </message>
    <message>
        <source>%1 需要 %2</source>
        <extracomment>%1 a count (--pixels, --ticks), %2 its motion (--move, --wheel).</extracomment>
        <translation>%1 needs %2</translation>
    </message>
    <message>
        <source>%1 须为 %2 到 %3 之间的十进制整数，不能是“%4”</source>
        <extracomment>%1 the option, %2 and %3 the range, %4 the text given.</extracomment>
        <translation>%1 takes a decimal whole number from %2 to %3, not &quot;%4&quot;</translation>
    </message>
    <message>
        <source>%1 只能是一个字符（给出了 %2 个）</source>
        <extracomment>%1 the option, %2 how many characters were given.</extracomment>
        <translation>%1 takes one character (%2 given)</translation>
    </message>
    <message>
        <source>字符“%1”没有对应的按键用法码，不能写入</source>
        <translation>No key usage stands for the character &quot;%1&quot;: it cannot be written</translation>
    </message>
    <message>
        <source>%1：超出配置的按键数（KeyNum %2），仍照样写入</source>
        <translation>%1: beyond the configured key count (KeyNum %2), written all the same</translation>
    </message>
    <message>
        <source>KEY-%1：按键编号只能是 1 到 64</source>
        <translation>KEY-%1: key numbers run from 1 to 64</translation>
    </message>
    <message>
        <source>已停止：恢复出厂未完成。</source>
        <translation>Stopped: the factory reset did not complete.</translation>
    </message>
    <message>
        <source>baud 只能是 0（禁用）、1（4800）、2（9600）或 3（115200）</source>
        <translation>baud takes 0 (off), 1 (4800), 2 (9600) or 3 (115200)</translation>
    </message>
    <message>
        <source>factory-reset 只能是 true 或 false</source>
        <translation>factory-reset takes true or false</translation>
    </message>
    <message>
        <source>record 需要三个十六进制字节，例如 [03, 00, 3A]</source>
        <translation>record takes three bytes in hex, e.g. [03, 00, 3A]</translation>
    </message>
    <message>
        <source>raw 只能给出 record，或 type 与 code，不能同时给出</source>
        <translation>raw takes either record or type and code, not both</translation>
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
    <message>
        <source>[%1] %2 没有值</source>
        <extracomment>%1 the section, %2 the key.</extracomment>
        <translation>[%1] %2 has no value</translation>
    </message>
    <message>
        <source>节和键必须是 GBK 能编码的文本</source>
        <translation>section and key must be text that GBK can encode</translation>
    </message>
    <message>
        <source>节的名称不能写成节头（它含有“]”、换行，或两端有空白）</source>
        <translation>the section name cannot be written as a header (it holds &quot;]&quot;, a line end, or blanks at either end)</translation>
    </message>
    <message>
        <source>键不能写成条目（它为空、以“[”开头、含有“=”或换行，或两端有空白）</source>
        <translation>the key cannot be written as an entry (it is empty, begins with &quot;[&quot;, holds &quot;=&quot; or a line end, or has blanks at either end)</translation>
    </message>
    <message>
        <source>%1；未写入任何内容</source>
        <extracomment>%1 why the file could not be written.</extracomment>
        <translation>%1; nothing written</translation>
    </message>
    <message>
        <source>%1 将有 %2 字节，超过工具能读回的 %3 字节；未写入任何内容</source>
        <extracomment>%1 the file, %2 the size it would have, %3 the largest file the tool reads, both in bytes.</extracomment>
        <translation>%1 would take %2 bytes, more than the %3 bytes the tool reads back; nothing was written</translation>
    </message>
    <message>
        <source>“%1”不是 32 位范围内的十进制整数</source>
        <translation>&quot;%1&quot; is not a decimal integer of the 32-bit range</translation>
    </message>
    <message>
        <source>该文本不能用 GBK 编码；未写入任何内容</source>
        <translation>the text cannot be encoded in GBK; nothing written</translation>
    </message>
    <message>
        <source>该文本加扰后不能按原样读回（会含有换行、零字节、字节 26 或两端空白，或读作无值）；未写入任何内容</source>
        <translation>the scrambled form of the text would not be read back as it is (it would hold a line end, a zero byte, byte 26 or blanks at either end, or read as no value); nothing written</translation>
    </message>
    <message>
        <source>模块没有连接，无法得知要导出哪一份记录；请用 --module 给出它的记录标识。</source>
        <translation>The module is not attached, so it cannot be told which record to export; give its id with --module ID.</translation>
    </message>
    <message>
        <source>应是 modules: {ID: {...}}</source>
        <translation>expected modules: {ID: {...}}</translation>
    </message>
    <message>
        <source>应给出 parameters 和 keys</source>
        <translation>expected parameters and keys</translation>
    </message>
    <message>
        <source>keys 不是映射</source>
        <translation>keys is not a mapping</translation>
    </message>
    <message>
        <source>不是按键编号</source>
        <translation>not a key number</translation>
    </message>
    <message>
        <source>应给出 raw 和 description</source>
        <translation>expected raw and description</translation>
    </message>
    <message>
        <source>意外的字段 %1</source>
        <extracomment>%1 the field.</extracomment>
        <translation>unexpected %1</translation>
    </message>
    <message>
        <source>没有 raw 动作</source>
        <translation>no raw action</translation>
    </message>
    <message>
        <source>parameters 不是映射</source>
        <translation>parameters not a mapping</translation>
    </message>
    <message>
        <source>parameters 的 %1 应是数字</source>
        <extracomment>%1 the field of the parameters.</extracomment>
        <translation>parameters need %1 as a number</translation>
    </message>
    <message>
        <source>写入记录 %1 已接近工具能读回的 %2 字节，容不下这个模块的记录：什么也没有写入模块。请用文本编辑器从中删去不再使用的模块，然后重试。</source>
        <extracomment>%1 the record file, %2 the largest file the tool reads, in bytes.</extracomment>
        <translation>The record of written actions %1 is close to the %2 bytes the tool reads back and has no room for this module&apos;s entry: nothing was written to the module. Remove the modules no longer in use from it with a text editor, then try again.</translation>
    </message>
    <message>
        <source>它将有 %1 字节，超过工具能读回的 %2 字节</source>
        <extracomment>%1 the size the record would have, %2 the largest file the tool reads, both in bytes.</extracomment>
        <translation>it would take %1 bytes, more than the %2 bytes the tool reads back</translation>
    </message>
    <message>
        <source>不保存写入记录：没有数据目录（HOME 未设置）。</source>
        <translation>The record of written actions is not kept: no data directory (HOME is not set).</translation>
    </message>
    <message>
        <source>写入记录保持原样（%1）；这次写入没有记录。</source>
        <extracomment>%1 why the record cannot be read.</extracomment>
        <translation>The record of written actions is left as it is (%1); this write is not recorded.</translation>
    </message>
    <message>
        <source>写入记录无法保存（%1）。</source>
        <extracomment>%1 why it could not be saved.</extracomment>
        <translation>The record of written actions could not be saved (%1).</translation>
    </message>
    <message>
        <source>vantrel 最近写入各模块的内容（模块的内容无法读回）。</source>
        <translation>What vantrel last wrote to each module (the module cannot be read back).</translation>
    </message>
    <message>
        <source>由本工具维护；`vantrel-cli export 文件` 把一个模块的记录变成方案。</source>
        <translation>Kept by the tool; `vantrel-cli export FILE` turns a module&apos;s entry into a profile.</translation>
    </message>
    <message>
        <source>没有数据目录（HOME 未设置）：没有任何记录。</source>
        <translation>No data directory (HOME is not set): nothing is recorded.</translation>
    </message>
    <message>
        <source>无法读取写入记录：%1</source>
        <extracomment>%1 why the record cannot be read.</extracomment>
        <translation>The record of written actions cannot be read: %1</translation>
    </message>
    <message>
        <source>模块 %1 没有任何记录。</source>
        <extracomment>%1 the module&apos;s id.</extracomment>
        <translation>Nothing is recorded for module %1.</translation>
    </message>
    <message>
        <source>%1有记录的模块：%2</source>
        <extracomment>%1 the sentence above, %2 the ids of the recorded modules, each on a line of its own.</extracomment>
        <translation>%1 Recorded modules:%2</translation>
    </message>
    <message>
        <source>方案：vantrel 写入模块 %1 的内容。</source>
        <extracomment>%1 the module&apos;s id.</extracomment>
        <translation>Profile of what vantrel wrote to module %1.</translation>
    </message>
    <message>
        <source>写入模块：vantrel-cli apply 文件</source>
        <translation>Apply it with: vantrel-cli apply FILE</translation>
    </message>
    <message>
        <source>最后写入的参数（%1）无法写进方案。</source>
        <extracomment>%1 the parameters as recorded.</extracomment>
        <translation>The parameters written last (%1) cannot be given in a profile.</translation>
    </message>
    <message>
        <source>什么也没有写入。</source>
        <translation>Nothing was written.</translation>
    </message>
    <message>
        <source>%1 是本次使用的模拟模块映像（%2）：方案不能写在它上面，请另选一个文件。</source>
        <translation>%1 is the virtual module&apos;s image this run uses (%2): a profile cannot be written over it. Choose another file.</translation>
    </message>
    <message>
        <source>%1 是工具的配置文件（%2）：方案不能写在它上面，请另选一个文件。</source>
        <translation>%1 is the tool&apos;s configuration file (%2): a profile cannot be written over it. Choose another file.</translation>
    </message>
    <message>
        <source>%1 是工具的写入记录（%2）：方案不能写在它上面，请另选一个文件。</source>
        <translation>%1 is the tool&apos;s record of written actions (%2): a profile cannot be written over it. Choose another file.</translation>
    </message>
    <message>
        <source>方案已全部写入。</source>
        <translation>The profile was written completely.</translation>
    </message>
    <message>
        <source>什么也没有写入：模块不合法。</source>
        <translation>Nothing was written: the module is not valid.</translation>
    </message>
    <message>
        <source>已停止：参数未能写入。</source>
        <translation>Stopped: the parameters could not be written.</translation>
    </message>
    <message>
        <source>在 KEY-%1 处停止。</source>
        <extracomment>%1 the key number.</extracomment>
        <translation>Stopped at KEY-%1.</translation>
    </message>
    <message>
        <source>参数已写入。</source>
        <translation>The parameters were written.</translation>
    </message>
    <message>
        <source>已写入：%1。未写入：%2。</source>
        <extracomment>Follows the sentences above. %1 the keys written, %2 those not written (lists of KEY-N, or &quot;none&quot;).</extracomment>
        <translation>Written: %1. Not written: %2.</translation>
    </message>
    <message>
        <source>%1%2</source>
        <extracomment>Two sentences of the above, one after the other.</extracomment>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source>无按键</source>
        <extracomment>A list of keys without any key.</extracomment>
        <translation>none</translation>
    </message>
    <message>
        <source>%1：%2</source>
        <extracomment>%1 is where the fault is (KEY-4, parameters), %2 the fault.</extracomment>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>%1:%2:%3：%4</source>
        <extracomment>%1 the file, %2 and %3 the line and the column, %4 the fault.</extracomment>
        <translation>%1:%2:%3: %4</translation>
    </message>
    <message>
        <source>第 %1 行第 %2 列</source>
        <extracomment>A place in a file: %1 the line, %2 the column.</extracomment>
        <translation>line %1, column %2</translation>
    </message>
    <message>
        <source>这里应是字段名</source>
        <translation>expected a field name</translation>
    </message>
    <message>
        <source>应是字段的映射（%1）</source>
        <extracomment>%1 lists the field names.</extracomment>
        <translation>expected a mapping of fields (%1)</translation>
    </message>
    <message>
        <source>未知字段“%1”（可用：%2）</source>
        <extracomment>%1 the field as given, %2 lists the field names.</extracomment>
        <translation>unknown field &quot;%1&quot; (one of: %2)</translation>
    </message>
    <message>
        <source>%1 重复给出</source>
        <extracomment>%1 a field name or KEY-N.</extracomment>
        <translation>%1 is given twice</translation>
    </message>
    <message>
        <source>%1 重复给出（第一次在%2）</source>
        <extracomment>%1 KEY-N, %2 the place of its first entry (&quot;line 9, column 3&quot;).</extracomment>
        <translation>%1 is given twice (first at %2)</translation>
    </message>
    <message>
        <source>缺少 %1</source>
        <extracomment>%1 a field name.</extracomment>
        <translation>%1 is missing</translation>
    </message>
    <message>
        <source>%1 只能是 true 或 false</source>
        <extracomment>%1 a field name.</extracomment>
        <translation>%1 takes true or false</translation>
    </message>
    <message>
        <source>%1 需要文本（空文本写作 &quot;&quot;）</source>
        <extracomment>%1 a field name.</extracomment>
        <translation>%1 takes a text (&quot;&quot; for an empty one)</translation>
    </message>
    <message>
        <source>%1 需要整数</source>
        <extracomment>%1 a field name.</extracomment>
        <translation>%1 takes a whole number</translation>
    </message>
    <message>
        <source>编辑页拒绝此动作</source>
        <translation>the editor page refuses this action</translation>
    </message>
    <message>
        <source>raw 需要 {type: T, code: [XX, YY]}（T 为 0 键盘、1 鼠标、2 游戏柄；XX YY 为十六进制的代码字节）</source>
        <translation>raw takes {type: T, code: [XX, YY]} (T 0 keyboard, 1 mouse, 2 gamepad; XX YY the code bytes in hex)</translation>
    </message>
    <message>
        <source>type 只能是 0（键盘）、1（鼠标）或 2（游戏柄）</source>
        <translation>type takes 0 (keyboard), 1 (mouse) or 2 (gamepad)</translation>
    </message>
    <message>
        <source>code 需要两个十六进制字节，例如 [00, 3A]</source>
        <translation>code takes two bytes in hex, e.g. [00, 3A]</translation>
    </message>
    <message>
        <source>raw 缺少 %1</source>
        <extracomment>%1 the field raw lacks (type or code).</extracomment>
        <translation>raw needs %1</translation>
    </message>
    <message>
        <source>请给出一种动作（%1），例如 {keyboard: {key: enter}}</source>
        <extracomment>%1 lists the action kinds.</extracomment>
        <translation>give one action kind (%1), e.g. {keyboard: {key: enter}}</translation>
    </message>
    <message>
        <source>未知的动作种类“%1”（可用：%2）</source>
        <extracomment>%1 the kind as given, %2 lists the action kinds.</extracomment>
        <translation>unknown action kind &quot;%1&quot; (one of: %2)</translation>
    </message>
    <message>
        <source>每个按键只能有一种动作（已给出 %1）</source>
        <extracomment>%1 the action kind given first.</extracomment>
        <translation>one action kind per key (%1 is given already)</translation>
    </message>
    <message>
        <source>应给出 work-mode、long-press-repeat 和 debounce</source>
        <translation>expected work-mode, long-press-repeat and debounce</translation>
    </message>
    <message>
        <source>work-mode 只能是 0（键盘）、1（鼠标）、2（键盘和鼠标）、3（游戏柄）或 4（键盘、鼠标和游戏柄）</source>
        <translation>work-mode takes 0 (keyboard), 1 (mouse), 2 (keyboard and mouse), 3 (gamepad) or 4 (keyboard, mouse and gamepad)</translation>
    </message>
    <message>
        <source>long-press-repeat 只能是 yes 或 no</source>
        <translation>long-press-repeat takes yes or no</translation>
    </message>
    <message>
        <source>debounce 需要 10 到 255 之间的整数（毫秒）</source>
        <translation>debounce takes a whole number of ms (10 to 255)</translation>
    </message>
    <message>
        <source>应是按键编号到动作的映射，例如 1: {keyboard: {key: enter}}</source>
        <translation>expected a mapping of key numbers to actions, e.g. 1: {keyboard: {key: enter}}</translation>
    </message>
    <message>
        <source>应是按键编号（N 表示 KEY-N），不能是“%1”</source>
        <extracomment>%1 what was given instead.</extracomment>
        <translation>expected a key number (N for KEY-N), not &quot;%1&quot;</translation>
    </message>
    <message>
        <source>方案是空的：请给出 parameters、keys 或两者</source>
        <translation>the profile is empty: give parameters, keys or both</translation>
    </message>
    <message>
        <source>方案应是含 parameters 和 keys 的映射</source>
        <translation>a profile is a mapping with parameters and keys</translation>
    </message>
    <message>
        <source>方案只能是一个 YAML 文档；这是另一个</source>
        <translation>a profile is one YAML document; this is another one</translation>
    </message>
    <message>
        <source>不是有效的 YAML：%1</source>
        <extracomment>%1 what the YAML library says (in English).</extracomment>
        <translation>not valid YAML: %1</translation>
    </message>
    <message>
        <source>不是有效的 YAML：值嵌套得太深</source>
        <translation>not valid YAML: the values are nested too deeply</translation>
    </message>
    <message>
        <source>方案太大：超过 %1 个值（别名按它代表的值计数）</source>
        <extracomment>%1 the largest number of values.</extracomment>
        <translation>the profile is too large: more than %1 values, an alias counted as the values it stands for</translation>
    </message>
    <message>
        <source>无法在此读取方案：%1</source>
        <extracomment>%1 what the YAML library says (in English).</extracomment>
        <translation>cannot read the profile here: %1</translation>
    </message>
    <message>
        <source>无法读取 %1：没有这个文件</source>
        <extracomment>%1 the file.</extracomment>
        <translation>cannot read %1: there is no such file</translation>
    </message>
    <message>
        <source>校验不符：%1（地址 %2）：写入 %3，读回 %4</source>
        <extracomment>%1 the parameters or a key, %2 the address of its first byte, %3 the bytes written, %4 the bytes read back there.</extracomment>
        <translation>Mismatch: %1 (address %2): wrote %3, read back %4</translation>
    </message>
    <message>
        <source>无法校验：%1（%2）</source>
        <extracomment>%1 what could not be read back, %2 why.</extracomment>
        <translation>Not verifiable: %1 (%2)</translation>
    </message>
    <message>
        <source>读回失败</source>
        <translation>reading back failed</translation>
    </message>
    <message>
        <source>参数</source>
        <translation>parameters</translation>
    </message>
    <message>
        <source>地址 %1</source>
        <extracomment>%1 an address of the module&apos;s memory outside the parameters and keys.</extracomment>
        <translation>address %1</translation>
    </message>
    <message>
        <source>波特率：%1（%2）</source>
        <extracomment>%1 the value, %2 its meaning.</extracomment>
        <translation>Baud rate: %1 (%2)</translation>
    </message>
    <message>
        <source>工作模式：%1（%2）</source>
        <translation>Work mode: %1 (%2)</translation>
    </message>
    <message>
        <source>触发电平：%1（%2）</source>
        <translation>Trigger level: %1 (%2)</translation>
    </message>
    <message>
        <source>长按连击：%1（%2）</source>
        <translation>Long-press repeat: %1 (%2)</translation>
    </message>
    <message>
        <source>按键消抖：%1 MS</source>
        <extracomment>%1 the debounce time in milliseconds.</extracomment>
        <translation>Debounce: %1 ms</translation>
    </message>
    <message>
        <source>地址 8：%1，地址 10：%2</source>
        <extracomment>The two parameters the tool has no control for; %1 and %2 in hex.</extracomment>
        <translation>Address 8: %1, address 10: %2</translation>
    </message>
    <message>
        <source>禁用</source>
        <translation>off</translation>
    </message>
    <message>
        <source>单键盘</source>
        <translation>keyboard only</translation>
    </message>
    <message>
        <source>单鼠标</source>
        <translation>mouse only</translation>
    </message>
    <message>
        <source>键鼠组合</source>
        <translation>keyboard + mouse</translation>
    </message>
    <message>
        <source>单游戏柄</source>
        <translation>gamepad only</translation>
    </message>
    <message>
        <source>键鼠游戏柄组合</source>
        <translation>keyboard + mouse + gamepad</translation>
    </message>
    <message>
        <source>低电平</source>
        <translation>low</translation>
    </message>
    <message>
        <source>高电平</source>
        <translation>high</translation>
    </message>
    <message>
        <source>是</source>
        <translation>yes</translation>
    </message>
    <message>
        <source>否</source>
        <translation>no</translation>
    </message>
    <message>
        <source>未知</source>
        <extracomment>A parameter value the module holds that has no meaning to the tool.</extracomment>
        <translation>unknown</translation>
    </message>
    <message>
        <source>模块不回答地址 %1 的读取</source>
        <extracomment>%1 the address of the read.</extracomment>
        <translation>the module does not answer reads at address %1</translation>
    </message>
    <message>
        <source>模块不理会读取的地址：地址 %1 读回的是地址 0 的内容</source>
        <translation>the module ignores the read address: address %1 read back what address 0 holds</translation>
    </message>
    <message>
        <source>模块对地址 %1 的读取只回答了一部分</source>
        <translation>the module answered only part of the read at address %1</translation>
    </message>
    <message>
        <source>%1 无法读取：%2</source>
        <extracomment>%1 the key slots, %2 why they could not be read.</extracomment>
        <translation>%1 could not be read: %2</translation>
    </message>
    <message>
        <source>方案：从模块 %1 读出的内容。</source>
        <extracomment>%1 names the module.</extracomment>
        <translation>Profile: what module %1 holds, as read from it.</translation>
    </message>
    <message>
        <source>模块另有触发电平 %1、地址 8 的 %2 和地址 10 的 %3，方案不写入它们。</source>
        <extracomment>%1 the trigger level, %2 and %3 the bytes at addresses 8 and 10, in hex.</extracomment>
        <translation>The module also holds trigger level %1, %2 at address 8 and %3 at address 10; a profile does not write them.</translation>
    </message>
    <message>
        <source>模块中的参数（%1）超出方案所能写入的范围，方案中没有参数。</source>
        <extracomment>%1 the parameters as read.</extracomment>
        <translation>The module&apos;s parameters (%1) lie outside what a profile can write; the profile has no parameters.</translation>
    </message>
    <message>
        <source>方案中没有无法读取的按键。</source>
        <translation>The keys that could not be read are not in the profile.</translation>
    </message>
    <message>
        <source>配置文件丢失,请检查!
查找过的文件：
%1</source>
        <extracomment>%1 the files looked for, one a line.</extracomment>
        <translation>The configuration file is missing. Please check!
Files looked for:
%1</translation>
    </message>
</context>
<context>
    <name>ModuleAccess</name>
    <message>
        <source>无权限：当前用户不能打开模块的 HID 设备。
udev 规则 70-vantrel.rules 让在座席登录的用户能打开它；
cmake --install 把它装到 %1（来自 data/linux/70-vantrel.rules）。
装好后让 udev 应用它，再重新插入模块：
  sudo udevadm control --reload-rules
  sudo udevadm trigger --subsystem-match=hidraw</source>
        <extracomment>%1 is the path the udev rule is installed at.</extracomment>
        <translation>Permission denied: this user may not open the module&apos;s HID device.
The udev rule 70-vantrel.rules lets the user logged in at the seat open it;
cmake --install puts it at %1 (from data/linux/70-vantrel.rules).
Once it is there, make udev apply it and plug the module in again:
  sudo udevadm control --reload-rules
  sudo udevadm trigger --subsystem-match=hidraw</translation>
    </message>
    <message>
        <source>设备忙：另一个程序正占用它。请关闭那个程序（另一个 vantrel 或 vantrel-cli）后再试。</source>
        <translation>The device is busy: another program holds it open. Close it (another vantrel, a second vantrel-cli) and try again.</translation>
    </message>
    <message>
        <source>没有找到模块（USB 0b05:185f）的 HID 接口。
请检查连线和接口：系统识别到模块时，`lsusb -d 0b05:185f` 会列出它（Windows 下看设备管理器的“人体学输入设备”）。
若那里有而这里没有，则是 HID 驱动没有接管它，或当前用户看不到它：
请检查权限（ls -l /dev/hidraw*）和 udev 规则 70-vantrel.rules（%1）。</source>
        <extracomment>%1 is the path the udev rule is installed at.</extracomment>
        <translation>No HID interface of the module (USB 0b05:185f) was found.
Check the cable and the port: `lsusb -d 0b05:185f` lists the module when the system sees it (on Windows: the Device Manager, Human Interface Devices).
When it is listed there but not here, the HID driver has not taken it, or this user may not see it:
check the permission (ls -l /dev/hidraw*) and the udev rule 70-vantrel.rules (%1).</translation>
    </message>
    <message>
        <source>选用：第一个接口号为 2 的条目</source>
        <translation>chosen: the first entry with interface 2</translation>
    </message>
    <message>
        <source>选用：接口号为 2 的条目（%1）打不开，这是第一个接口号为 1 的条目</source>
        <translation>chosen: the entry with interface 2 (%1) cannot be opened, and this is the first with interface 1</translation>
    </message>
    <message>
        <source>选用：没有接口号为 2 的条目，这是第一个接口号为 1 的条目</source>
        <translation>chosen: no entry has interface 2, and this is the first with interface 1</translation>
    </message>
    <message>
        <source>不选用：%1；本工具使用接口 2，没有时用接口 1</source>
        <translation>not chosen: %1; the tool talks to interface 2, else 1</translation>
    </message>
    <message>
        <source>未报告接口号</source>
        <translation>no interface number reported</translation>
    </message>
    <message>
        <source>接口 %1</source>
        <translation>interface %1</translation>
    </message>
    <message>
        <source>不选用：只尝试第一个接口号为 %1 的条目（%2）</source>
        <translation>not chosen: only the first entry with interface %1 (%2) is tried</translation>
    </message>
    <message>
        <source>不选用：打不开</source>
        <translation>not chosen: it cannot be opened</translation>
    </message>
    <message>
        <source>不选用：优先使用接口 2（%1）</source>
        <translation>not chosen: interface 2 (%1) is preferred</translation>
    </message>
    <message>
        <source>没有找到 0B05:185F 的 HID 接口。</source>
        <translation>No HID interface of 0B05:185F found.</translation>
    </message>
    <message>
        <source>0B05:185F 的 HID 接口：%1 个</source>
        <translation>HID interfaces of 0B05:185F: %1</translation>
    </message>
    <message>
        <source>   %1，用法页 %2，用法 %3</source>
        <extracomment>%1 the interface (&quot;interface 2&quot;, or that none was reported), %2 and %3 the usage page and usage in hex.</extracomment>
        <translation>   %1, usage page %2, usage %3</translation>
    </message>
    <message>
        <source>   序列号：%1</source>
        <translation>   serial: %1</translation>
    </message>
    <message>
        <source>   能否打开：%1</source>
        <translation>   opens: %1</translation>
    </message>
    <message>
        <source>能</source>
        <translation>yes</translation>
    </message>
    <message>
        <source>不能，无权限</source>
        <translation>no, permission denied</translation>
    </message>
    <message>
        <source>不能，设备忙（另一个程序正占用它）</source>
        <translation>no, busy (held by another program)</translation>
    </message>
    <message>
        <source>不能</source>
        <translation>no</translation>
    </message>
    <message>
        <source>%1（%2）</source>
        <extracomment>%1 whether it opens, %2 what the platform said.</extracomment>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>没有一个能用：本工具需要一个能打开的接口 2 或接口 1。</source>
        <translation>None of them can be used: the tool needs interface 2 or 1 that it can open.</translation>
    </message>
</context>
<context>
    <name>StringTable</name>
    <message>
        <source>关于 Vantrel V2.0(&amp;A)...</source>
        <translation>&amp;About Vantrel V2.0...</translation>
    </message>
</context>
</TS>
