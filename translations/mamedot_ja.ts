<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP" sourcelanguage="en">
<context>
    <name>MainMenuBar</name>
    <message>
        <source>&amp;Quit</source>
        <translation>終了(&amp;Q)</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>元に戻す(&amp;U)</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>切り取り(&amp;T)</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>コピー(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>貼り付け(&amp;P)</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>削除(&amp;D)</translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation>すべて選択(&amp;A)</translation>
    </message>
    <message>
        <source>&amp;Send to device…</source>
        <translation>IchigoJam に送る(&amp;S)…</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>ファイル(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>編集(&amp;E)</translation>
    </message>
    <message>
        <source>&amp;Device</source>
        <translation>IchigoJam(&amp;D)</translation>
    </message>
    <message>
        <source>&amp;Receive from device…</source>
        <translation>IchigoJam から受け取る(&amp;R)…</translation>
    </message>
    <message>
        <source>&amp;Console…</source>
        <translation>コンソール(&amp;C)…</translation>
    </message>
    <message>
        <source>Receive from &amp;devices…</source>
        <translation>複数の IchigoJam から受け取る(&amp;D)…</translation>
    </message>
</context>
<context>
    <name>QAbstractFileIconProvider</name>
    <message>
        <source>Folder</source>
        <comment>All other platforms</comment>
        <translation>フォルダ</translation>
    </message>
    <message>
        <source>Drive</source>
        <translation>ドライブ</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>不明</translation>
    </message>
</context>
<context>
    <name>TestWin</name>
    <message>
        <source>1 character the device cannot show was left out</source>
        <translation>IchigoJam にない文字 1 個を省いて保存しました</translation>
    </message>
    <message>
        <source>%1 characters the device cannot show were left out</source>
        <translation>IchigoJam にない文字 %1 個を省いて保存しました</translation>
    </message>
    <message>
        <source>%1: %2 (saved %3, %4 bytes)</source>
        <translation>%1：%2（%3、%4 バイト）</translation>
    </message>
    <message>
        <source>Could not load “%1”: it has a line of %2 characters, and the field cannot show lines longer than %3 characters without freezing. The field is unchanged.</source>
        <translation>「%1」を読み込めませんでした。%2 文字の行があります。%3 文字より長い行はフィールドが固まってしまうため表示できません。フィールドはそのままです。</translation>
    </message>
    <message>
        <source>Could not save “%1”: %2. Any file of that name is unchanged.</source>
        <translation>「%1」を保存できませんでした。%2。同じ名前のファイルは元のままです。</translation>
    </message>
    <message>
        <source>Saved %1: %2 bytes</source>
        <translation>保存しました：%1（%2 バイト）</translation>
    </message>
    <message>
        <source>“%1” is too large to show in the working field, which takes files of up to %2 MiB.</source>
        <translation>「%1」は大きすぎるため、フィールドに表示できません。読み込めるのは %2 MiB までのファイルです。</translation>
    </message>
    <message>
        <source>Could not read “%1”: %2.</source>
        <translation>「%1」を読み込めませんでした。%2。</translation>
    </message>
    <message>
        <source>the device</source>
        <translation>IchigoJam</translation>
    </message>
    <message>
        <source>1 character the device cannot show was left out</source>
        <comment>reading</comment>
        <translation>IchigoJam にない文字 1 個を省きました</translation>
    </message>
    <message>
        <source>%1 characters the device cannot show were left out</source>
        <comment>reading</comment>
        <translation>IchigoJam にない文字 %1 個を省きました</translation>
    </message>
    <message>
        <source>1 lone surrogate of the UTF-16 text shows as U+FFFD</source>
        <translation>UTF-16 の組になっていない文字コード 1 個を U+FFFD で表示しています</translation>
    </message>
    <message>
        <source>%1 lone surrogates of the UTF-16 text show as U+FFFD</source>
        <translation>UTF-16 の組になっていない文字コード %1 個を U+FFFD で表示しています</translation>
    </message>
    <message>
        <source>1 byte of malformed UTF-8 was left out, at byte %1</source>
        <translation>UTF-8 として正しくない 1 バイトを省きました（%1 バイト目）</translation>
    </message>
    <message>
        <source>%1 bytes of malformed UTF-8 were left out, the first at byte %2</source>
        <translation>UTF-8 として正しくない %1 バイトを省きました（最初は %2 バイト目）</translation>
    </message>
    <message>
        <source>the UTF-16 text ends in half a character; its last byte was left out</source>
        <translation>UTF-16 のテキストが文字の途中で終わっているため、最後の 1 バイトを省きました</translation>
    </message>
    <message>
        <source>UTF-8 with a byte-order mark</source>
        <translation>BOM 付き UTF-8</translation>
    </message>
    <message>
        <source>UTF-8 text</source>
        <translation>UTF-8 テキスト</translation>
    </message>
    <message>
        <source>UTF-16, low byte first</source>
        <translation>UTF-16（リトルエンディアン）</translation>
    </message>
    <message>
        <source>UTF-16, high byte first</source>
        <translation>UTF-16（ビッグエンディアン）</translation>
    </message>
    <message>
        <source>device codes, one per byte</source>
        <translation>IchigoJam の文字コード（1 バイトに 1 文字）</translation>
    </message>
    <message>
        <source>1 line</source>
        <translation>1 行</translation>
    </message>
    <message>
        <source>%1 lines</source>
        <translation>%1 行</translation>
    </message>
    <message>
        <source>Loaded %1: %2, %3</source>
        <translation>読み込みました：%1（%2、%3）</translation>
    </message>
    <message>
        <source>It begins with the bytes %1, the mark of %2, so loading it gives %2 instead of these device codes.</source>
        <translation>先頭のバイト %1 は %2 の BOM と同じなので、読み込むと IchigoJam の文字コードではなく %2 として読まれます。</translation>
    </message>
    <message>
        <source>Read as UTF-8 text; nothing was left out.</source>
        <translation>UTF-8 として読み直しました。省いた文字はありません。</translation>
    </message>
    <message>
        <source>Read as UTF-8 text; %1.</source>
        <translation>UTF-8 として読み直しました：%1。</translation>
    </message>
    <message>
        <source>Received the device&apos;s program: %1</source>
        <translation>IchigoJam のプログラムを受け取りました（%1）</translation>
    </message>
    <message>
        <source>Could not load “%1”: %2. The field is unchanged.</source>
        <translation>「%1」を読み込めませんでした。%2。フィールドはそのままです。</translation>
    </message>
</context>
<context>
    <name>mamedot::app::ReadingBar</name>
    <message>
        <source>Read as UTF-8 text</source>
        <translation>UTF-8 として読み直す</translation>
    </message>
    <message>
        <source>Hide this bar</source>
        <translation>このバーを閉じる</translation>
    </message>
    <message>
        <source>%1 has no byte-order mark, so it was read as device codes, one per byte. It looks like UTF-8 text: if it is, read it again as text.</source>
        <translation>%1 には BOM がないため、1 バイトを 1 文字とする IchigoJam の文字コードとして読み込みました。UTF-8 のテキストのようです。テキストなら、読み直してください。</translation>
    </message>
</context>
<context>
    <name>mamedot::device::ConsoleWindow</name>
    <message>
        <source>Console</source>
        <translation>コンソール</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>更新</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>つなぐ</translation>
    </message>
    <message>
        <source>Copy screen</source>
        <translation>画面をコピー</translation>
    </message>
    <message>
        <source>Save screen as PNG…</source>
        <translation>画面を PNG で保存…</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>ポート</translation>
    </message>
    <message>
        <source>Rate</source>
        <translation>通信速度</translation>
    </message>
    <message>
        <source>Choose a port first.</source>
        <translation>先にポートを選んでください。</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>切る</translation>
    </message>
    <message>
        <source>Save screen as PNG</source>
        <translation>画面を PNG で保存</translation>
    </message>
    <message>
        <source>PNG pictures (*.png)</source>
        <translation>PNG 画像 (*.png)</translation>
    </message>
    <message>
        <source>Cannot write %1.</source>
        <translation>%1 に書き込めません。</translation>
    </message>
    <message>
        <source>Connect to a port to type into the device.</source>
        <translation>IchigoJam に打ち込むには、ポートにつないでください。</translation>
    </message>
    <message>
        <source>Left out, the device cannot show: %1</source>
        <translation>IchigoJam にない文字を省きました：%1</translation>
    </message>
    <message>
        <source>Not connected. Choose the device&apos;s port and Connect.</source>
        <translation>つながっていません。IchigoJam のポートを選んで「つなぐ」を押してください。</translation>
    </message>
    <message>
        <source>%1, %2 baud, UART %3</source>
        <translation>%1、%2 bps、UART %3</translation>
    </message>
    <message>
        <source>, echo</source>
        <translation>、エコーあり</translation>
    </message>
    <message>
        <source>, a program runs</source>
        <translation>、プログラム実行中</translation>
    </message>
    <message>
        <source>, keys waiting to be typed: %1</source>
        <translation>、送るのを待っているキー %1 個</translation>
    </message>
    <message>
        <source>This serial mode sends no screen codes: the screen cannot be mirrored exactly, and shows what the device prints.</source>
        <translation>このシリアルモードでは画面の制御コードが送られないため、画面を正確には写せません。IchigoJam が表示した文字をそのまま示します。</translation>
    </message>
</context>
<context>
    <name>mamedot::device::DeviceGroup</name>
    <message>
        <source>%1 of %2 programs received</source>
        <translation>%2 台中 %1 台のプログラムを受け取りました</translation>
    </message>
    <message>
        <source>%1 of %2 devices took the program, not compared with LIST</source>
        <translation>%2 台中 %1 台にプログラムを送りました（LIST での確認なし）</translation>
    </message>
    <message>
        <source>%1 of %2 devices hold the program, saved in slot %3</source>
        <translation>%2 台中 %1 台にプログラムが入り、%3 番に保存しました</translation>
    </message>
    <message>
        <source>%1 of %2 devices hold the program</source>
        <translation>%2 台中 %1 台にプログラムが入りました</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1（%2）</translation>
    </message>
    <message>
        <source>.</source>
        <translation>。</translation>
    </message>
    <message>
        <source>%1; failed: %2</source>
        <translation>%1。うまくいかなかったもの：%2</translation>
    </message>
    <message>
        <source>, </source>
        <translation>、</translation>
    </message>
</context>
<context>
    <name>mamedot::device::DeviceSendWindow</name>
    <message>
        <source>Send to device</source>
        <translation>IchigoJam に送る</translation>
    </message>
    <message>
        <source>4 KiB</source>
        <translation>4 KiB</translation>
    </message>
    <message>
        <source>1 KiB</source>
        <translation>1 KiB</translation>
    </message>
    <message>
        <source>Stop the running program and clear it first (ESC, NEW)</source>
        <translation>先に動いているプログラムを止めて消す（ESC、NEW）</translation>
    </message>
    <message>
        <source>%v of %m lines</source>
        <translation>%v / %m 行</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>送る</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>止める</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>ポート</translation>
    </message>
    <message>
        <source>Rate</source>
        <translation>通信速度</translation>
    </message>
    <message>
        <source>Program area</source>
        <translation>プログラム領域</translation>
    </message>
    <message>
        <source>Pace</source>
        <translation>送る速さ</translation>
    </message>
    <message>
        <source>Check</source>
        <translation>チェック結果</translation>
    </message>
    <message>
        <source>Choose a port first.</source>
        <translation>先にポートを選んでください。</translation>
    </message>
    <message>
        <source>Sending to %1...</source>
        <translation>%1 に送っています…</translation>
    </message>
    <message>
        <source>Nothing found: the text can be sent as it is.</source>
        <translation>問題は見つかりませんでした。このまま送れます。</translation>
    </message>
    <message>
        <source>Send anyway</source>
        <translation>このまま送る</translation>
    </message>
    <message>
        <source>by the device&apos;s frame</source>
        <translation>IchigoJam に合わせる</translation>
    </message>
    <message>
        <source> ms per key</source>
        <translation> ミリ秒ごとに 1 文字</translation>
    </message>
    <message>
        <source>Use the device&apos;s echo where it comes</source>
        <translation>IchigoJam のエコーがあれば使う</translation>
    </message>
    <message>
        <source>Compare the device&apos;s LIST with what was sent</source>
        <translation>送ったあと LIST で確かめる</translation>
    </message>
    <message>
        <source>do not save</source>
        <translation>保存しない</translation>
    </message>
    <message>
        <source>slot </source>
        <translation>番号 </translation>
    </message>
    <message>
        <source>Receive</source>
        <translation>受け取る</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存先</translation>
    </message>
    <message>
        <source>What the device answers</source>
        <translation>IchigoJam からの返事</translation>
    </message>
    <message>
        <source>Receive from device</source>
        <translation>IchigoJam から受け取る</translation>
    </message>
    <message>
        <source>Receiving from %1...</source>
        <translation>%1 から受け取っています…</translation>
    </message>
    <message>
        <source>Line %1: %2 bytes, longer than the device&apos;s line of %3.</source>
        <translation>%1 行目：%2 バイトあります。IchigoJam の 1 行は %3 バイトまでです。</translation>
    </message>
    <message>
        <source>Line %1: control code 0x%2 at column %3 acts as an editing key on the device (%4 such codes in the line).</source>
        <translation>%1 行目：%3 文字目の制御コード 0x%2 は、IchigoJam では編集キーとして働きます（この行に %4 個あります）。</translation>
    </message>
    <message>
        <source>The program takes %1 bytes; the program area holds %2.</source>
        <translation>プログラムは %1 バイトありますが、プログラム領域には %2 バイトまでしか入りません。</translation>
    </message>
    <message>
        <source>Line %1: no line number; the device would run it at once.</source>
        <translation>%1 行目：行番号がありません。IchigoJam はこの行をすぐに実行してしまいます。</translation>
    </message>
    <message>
        <source>Line %1: the device refuses the line number %2 (it takes 1 to 32767).</source>
        <translation>%1 行目：行番号 %2 は使えません（使えるのは 1〜32767 です）。</translation>
    </message>
    <message>
        <source>Line %1: the device stores line number %2 as line %3.</source>
        <translation>%1 行目：行番号 %2 は、IchigoJam では %3 行として記録されます。</translation>
    </message>
    <message>
        <source>Line %1: the device reads the digits with spaces between them as line %2.</source>
        <translation>%1 行目：数字の間に空白があるため、IchigoJam は行番号 %2 として読みます。</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>Stop and close</source>
        <translation>止めて閉じる</translation>
    </message>
    <message>
        <source>The device&apos;s program is still being received. Stop and close the window?</source>
        <translation>IchigoJam からプログラムを受け取っているところです。止めてウィンドウを閉じますか？</translation>
    </message>
    <message>
        <source>The text is still being sent. Stop sending and close the window?</source>
        <translation>まだ送っているところです。送るのを止めてウィンドウを閉じますか？</translation>
    </message>
    <message>
        <source>Keep receiving</source>
        <translation>受け取りを続ける</translation>
    </message>
    <message>
        <source>Keep sending</source>
        <translation>送るのを続ける</translation>
    </message>
    <message>
        <source>Program</source>
        <translation>プログラム</translation>
    </message>
    <message numerus="yes">
        <source>Sending to %n devices...</source>
        <translation>
            <numerusform>%n 台に送っています…</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Receiving from %n devices...</source>
        <translation>
            <numerusform>%n 台から受け取っています…</numerusform>
        </translation>
    </message>
    <message>
        <source>Folder for the devices&apos; programs</source>
        <translation>IchigoJam のプログラムを入れるフォルダー</translation>
    </message>
    <message>
        <source>The folder %1 already holds %2. Replace them with the devices&apos; programs?</source>
        <translation>フォルダー %1 にはもう %2 があります。IchigoJam のプログラムで置き換えますか？</translation>
    </message>
    <message>
        <source>, </source>
        <translation>、</translation>
    </message>
    <message>
        <source>%1 Written to %2.</source>
        <translation>%1 %2 に保存しました。</translation>
    </message>
    <message>
        <source>%1 could not be written: %2</source>
        <translation>%1 に書き込めませんでした（%2）</translation>
    </message>
    <message>
        <source>%1 The programs are in %2.</source>
        <translation>%1 プログラムは %2 にあります。</translation>
    </message>
</context>
<context>
    <name>mamedot::device::PortChooser</name>
    <message>
        <source>serial %1</source>
        <translation>シリアル番号 %1</translation>
    </message>
    <message>
        <source>, </source>
        <translation>、</translation>
    </message>
    <message>
        <source>USB adapter</source>
        <translation>USB アダプター</translation>
    </message>
    <message>
        <source>USB: %1</source>
        <translation>USB：%1</translation>
    </message>
    <message>
        <source>serial port of this computer</source>
        <translation>このコンピューターのシリアルポート</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>ポート</translation>
    </message>
    <message>
        <source>Adapter</source>
        <translation>アダプター</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>進み具合</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>結果</translation>
    </message>
    <message>
        <source>Another port by its path, such as /dev/pts/3</source>
        <translation>ほかのポートをパスで（例：/dev/pts/3）</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>追加</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>更新</translation>
    </message>
    <message>
        <source>added by its path</source>
        <translation>パスで追加</translation>
    </message>
    <message>
        <source>%1 of %2 lines</source>
        <translation>%2 行中 %1 行</translation>
    </message>
    <message>
        <source>No USB serial adapter was found. Connect the device to this computer with its USB serial cable (or a USB serial adapter on its TX, RX and GND pins), switch it on, then press Refresh.</source>
        <translation>USB シリアルアダプターが見つかりません。IchigoJam をこのコンピューターに USB シリアルケーブルでつなぎ（または IchigoJam の TX・RX・GND のピンに USB シリアルアダプターをつなぎ）、電源を入れてから「更新」を押してください。</translation>
    </message>
</context>
<context>
    <name>mamedot::device::SendSource</name>
    <message>
        <source>File…</source>
        <translation>ファイル…</translation>
    </message>
    <message>
        <source>Text or byte form, by its bytes</source>
        <translation>中身を見て、テキストかバイト形式かを決める</translation>
    </message>
    <message>
        <source>UTF-8 text</source>
        <translation>UTF-8 テキスト</translation>
    </message>
    <message>
        <source>Byte form, one code a byte</source>
        <translation>バイト形式（1 バイト 1 文字）</translation>
    </message>
    <message>
        <source>The working text, as the field shows it.</source>
        <translation>フィールドのテキストをそのまま送ります。</translation>
    </message>
    <message>
        <source>Could not read %1: %2.</source>
        <translation>%1 を読み込めませんでした（%2）。</translation>
    </message>
    <message>
        <source>%1, %2.</source>
        <translation>%1：%2。</translation>
    </message>
    <message>
        <source>It has no byte-order mark: if it is a byte form, choose the byte form above.</source>
        <translation>BOM がありません。バイト形式のファイルなら、上でバイト形式を選んでください。</translation>
    </message>
    <message>
        <source>read as UTF-8 text</source>
        <translation>UTF-8 テキストとして読みました</translation>
    </message>
    <message>
        <source>read as UTF-16</source>
        <translation>UTF-16 として読みました</translation>
    </message>
    <message>
        <source>read as the byte form</source>
        <translation>バイト形式（1 バイト 1 文字）として読みました</translation>
    </message>
    <message>
        <source>%1 malformed bytes are left out</source>
        <translation>正しくないバイト %1 個を省きます</translation>
    </message>
    <message>
        <source>its odd last byte is left out</source>
        <translation>最後の半端な 1 バイトを省きます</translation>
    </message>
    <message>
        <source>1 character the device cannot show is left out</source>
        <translation>IchigoJam にない文字 1 個を省きます</translation>
    </message>
    <message>
        <source>%1 characters the device cannot show are left out</source>
        <translation>IchigoJam にない文字 %1 個を省きます</translation>
    </message>
    <message>
        <source>1 malformed byte is left out</source>
        <translation>正しくないバイト 1 個を省きます</translation>
    </message>
</context>
<context>
    <name>mamedot::reasons</name>
    <message>
        <source>the file is %1 bytes, more than the limit of %2</source>
        <translation>ファイルが %1 バイトあり、上限の %2 バイトを超えています</translation>
    </message>
    <message>
        <source>Permission denied</source>
        <translation>使う権限がありません</translation>
    </message>
    <message>
        <source>Operation not permitted</source>
        <translation>この操作は許可されていません</translation>
    </message>
    <message>
        <source>Read-only file system</source>
        <translation>読み取り専用の場所です</translation>
    </message>
    <message>
        <source>No space left on device</source>
        <translation>ディスクの空きがありません</translation>
    </message>
    <message>
        <source>Disk quota exceeded</source>
        <translation>使えるディスクの量を超えました</translation>
    </message>
    <message>
        <source>No such file or directory</source>
        <translation>ファイルまたはフォルダーが見つかりません</translation>
    </message>
    <message>
        <source>Not a directory</source>
        <translation>途中の名前がフォルダーではありません</translation>
    </message>
    <message>
        <source>Is a directory</source>
        <translation>ファイルではなくフォルダーです</translation>
    </message>
    <message>
        <source>File name too long</source>
        <translation>名前が長すぎます</translation>
    </message>
    <message>
        <source>Too many levels of symbolic links</source>
        <translation>リンクが何重にもなっていて、たどれません</translation>
    </message>
    <message>
        <source>Input/output error</source>
        <translation>読み書きのエラーです。ディスクや機器を確かめてください</translation>
    </message>
    <message>
        <source>File too large</source>
        <translation>ファイルが大きすぎます</translation>
    </message>
    <message>
        <source>Too many open files</source>
        <translation>開いているファイルが多すぎます</translation>
    </message>
    <message>
        <source>Too many open files in system</source>
        <translation>システム全体で開いているファイルが多すぎます</translation>
    </message>
    <message>
        <source>Text file busy</source>
        <translation>ファイルがほかで使われています</translation>
    </message>
    <message>
        <source>Device or resource busy</source>
        <translation>ほかのプログラムが使っています</translation>
    </message>
    <message>
        <source>No such device or address</source>
        <translation>機器が見つかりません</translation>
    </message>
    <message>
        <source>No such device</source>
        <translation>機器がありません</translation>
    </message>
    <message>
        <source>Cannot allocate memory</source>
        <translation>メモリーが足りません</translation>
    </message>
    <message>
        <source>Broken pipe</source>
        <translation>つながっている先が閉じられました</translation>
    </message>
    <message>
        <source>Resource temporarily unavailable</source>
        <translation>いまは使えません。少し待ってからもう一度試してください</translation>
    </message>
    <message>
        <source>Invalid argument</source>
        <translation>この指定は使えません</translation>
    </message>
    <message>
        <source>File exists</source>
        <translation>同じ名前のものがすでにあります</translation>
    </message>
    <message>
        <source>Invalid cross-device link</source>
        <translation>別のディスクへは移せません</translation>
    </message>
    <message>
        <source>Stale file handle</source>
        <translation>ファイルの情報が古くなっています</translation>
    </message>
    <message>
        <source>Operation not supported</source>
        <translation>この場所ではできない操作です</translation>
    </message>
    <message>
        <source>Inappropriate ioctl for device</source>
        <translation>この機器ではできない操作です</translation>
    </message>
    <message>
        <source>Bad file descriptor</source>
        <translation>ファイルが開かれていません</translation>
    </message>
    <message>
        <source>Interrupted system call</source>
        <translation>操作が途中で止められました</translation>
    </message>
    <message>
        <source>%2 (error %1)</source>
        <translation>システムのエラーです（%1）</translation>
    </message>
    <message>
        <source>cannot create a file in the folder &apos;%1&apos;: %2; choose another folder</source>
        <translation>フォルダー「%1」には新しいファイルを作れません（%2）。ほかのフォルダーを選んでください</translation>
    </message>
    <message>
        <source>cannot create a file in the folder &apos;%1&apos;: %2 (a file is replaced safely by a new one made beside it, so the folder must take new files); choose another folder</source>
        <translation>フォルダー「%1」には新しいファイルを作れません（%2）。ファイルは、となりに新しいファイルを作ってから入れ替えて安全に保存するため、フォルダーにも書き込める必要があります。ほかのフォルダーを選んでください</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>フォルダーです</translation>
    </message>
    <message>
        <source>it is a pipe, not a file</source>
        <translation>ファイルではなくパイプです</translation>
    </message>
    <message>
        <source>it is a socket, not a file</source>
        <translation>ファイルではなくソケットです</translation>
    </message>
    <message>
        <source>it is a device, not a file</source>
        <translation>ファイルではなく機器です</translation>
    </message>
    <message>
        <source>it is one of the system&apos;s files under /proc or /sys, not a file</source>
        <translation>/proc や /sys にあるシステムの特別なファイルです</translation>
    </message>
    <message>
        <source>Sent %1 lines; LIST shows them as sent.</source>
        <translation>%1 行を送り、LIST で同じことを確かめました。</translation>
    </message>
    <message>
        <source>Sent %1 lines; LIST shows them as sent; saved in slot %2 (the device said &quot;%3&quot;).</source>
        <translation>%1 行を送り、LIST で同じことを確かめて、番号 %2 に保存しました（IchigoJam の返事：「%3」）。</translation>
    </message>
    <message>
        <source>Sent %1 lines.</source>
        <translation>%1 行を送りました。</translation>
    </message>
    <message>
        <source>Sent %1 lines, unconfirmed: nothing came back from the device, so neither its prompt nor its answers were seen.</source>
        <translation>%1 行を送りましたが、確かめられていません。IchigoJam から何も返ってこないため、入力待ちの状態も返事も見えませんでした。</translation>
    </message>
    <message>
        <source>Received %1 lines.</source>
        <translation>%1 行を受け取りました。</translation>
    </message>
    <message>
        <source>Stopped after line %1 of %2; the device holds lines up to %1.</source>
        <translation>%2 行のうち %1 行目までで止まりました。IchigoJam には %1 行目までが入っています。</translation>
    </message>
    <message>
        <source>The rate %1 is not one the device uses (115200, 57600, 38400, 19200, 9600).</source>
        <translation>通信速度 %1 は IchigoJam では使えません（使えるのは 115200、57600、38400、19200、9600 です）。</translation>
    </message>
    <message>
        <source>A pace of %1 ms is faster than the device takes keys (one a frame, %2 ms or more).</source>
        <translation>%1 ミリ秒ごとでは速すぎます。IchigoJam が受け取れるのは 1 フレームに 1 文字、%2 ミリ秒以上の間隔です。</translation>
    </message>
    <message>
        <source>Cannot open the port %1: %2.</source>
        <translation>ポート %1 を開けません（%2）。</translation>
    </message>
    <message>
        <source>The connection to the device on %1 was lost: its cable came out, or it was switched off or reset. Connect it again, then try again.</source>
        <translation>%1 の IchigoJam との接続が切れました。ケーブルが抜けたか、電源が切れたかリセットされたようです。つなぎ直してから、もう一度試してください。</translation>
    </message>
    <message>
        <source>The device is not at its prompt: it answered &quot;%1&quot;.</source>
        <translation>IchigoJam が入力を待つ状態になっていません。返事は「%1」でした。</translation>
    </message>
    <message>
        <source>The device on %1 did not answer at its prompt within %2 ms (asked %3, expected %4). Check, in this order: (1) the cable, and that the device is switched on; (2) that %1 is the port the device is on; (3) the rate: the device takes 115200 unless its program changed it with BPS; (4) a program on the device that turned Break off: stop it there, then try again.</source>
        <translation>%1 の IchigoJam から返事がありません（%3 を送って %4 が返るのを %2 ミリ秒待ちました）。次の順に確かめてください。
①ケーブルがつながっていて、IchigoJam の電源が入っているか。
②%1 が IchigoJam をつないだポートか。
③通信速度：ふつうは 115200 です。プログラムの BPS で変えたときは、その速さを選んでください。
④Break を効かなくしたプログラムが動いていないか：IchigoJam で止めてから、もう一度試してください。</translation>
    </message>
    <message>
        <source>The device keeps printing and did not stop at ESC (its program may have turned Break off with UART); stop it on the device and try again.</source>
        <translation>IchigoJam が表示を続けていて、ESC でも止まりません（プログラムが UART で Break を効かなくしているのかもしれません）。IchigoJam で止めてから、もう一度試してください。</translation>
    </message>
    <message>
        <source>The device answered &quot;%1&quot; to line %2 (&quot;%3&quot;).</source>
        <translation>%2 行目（「%3」）で IchigoJam が「%1」と答えました。</translation>
    </message>
    <message>
        <source>The device answered &quot;%1&quot; after the last line.</source>
        <translation>最後の行のあとで IchigoJam が「%1」と答えました。</translation>
    </message>
    <message>
        <source>The device answered &quot;%1&quot; to LIST.</source>
        <translation>LIST に IchigoJam が「%1」と答えました。</translation>
    </message>
    <message>
        <source>The device did not answer after the last line (no answer within %1 ms).</source>
        <translation>最後の行のあと、IchigoJam から返事がありませんでした（%1 ミリ秒待ちました）。</translation>
    </message>
    <message>
        <source>The device did not finish LIST (no answer within %1 ms).</source>
        <translation>IchigoJam の LIST が終わりませんでした（%1 ミリ秒待ちました）。</translation>
    </message>
    <message>
        <source>The device stopped echoing at line %1 (no answer within %2 ms).</source>
        <translation>%1 行目で IchigoJam のエコーが止まりました（%2 ミリ秒待ちました）。</translation>
    </message>
    <message>
        <source>The device holds another program: line %1 is missing (sent &quot;%2&quot;).</source>
        <translation>IchigoJam には別のプログラムが入っています。%1 行目がありません（送ったのは「%2」）。</translation>
    </message>
    <message>
        <source>The device holds another program: it lists &quot;%1&quot;, which was not sent.</source>
        <translation>IchigoJam には別のプログラムが入っています。送っていない「%1」が LIST にあります。</translation>
    </message>
    <message>
        <source>The device holds another program: line %1 is missing (sent &quot;%2&quot;; LIST shows &quot;%3&quot; there).</source>
        <translation>IchigoJam には別のプログラムが入っています。%1 行目がありません（送ったのは「%2」、LIST のその場所は「%3」）。</translation>
    </message>
    <message>
        <source>The device holds another program: line %1 differs: sent &quot;%2&quot;, LIST shows &quot;%3&quot;.</source>
        <translation>IchigoJam には別のプログラムが入っています。%1 行目がちがいます（送ったのは「%2」、LIST では「%3」）。</translation>
    </message>
    <message>
        <source>The device answered &quot;%1&quot; to SAVE %2.</source>
        <translation>SAVE %2 に IchigoJam が「%1」と答えました。</translation>
    </message>
    <message>
        <source>The device did not answer SAVE %1 (no answer within %2 ms).</source>
        <translation>SAVE %1 に IchigoJam から返事がありませんでした（%2 ミリ秒待ちました）。</translation>
    </message>
    <message>
        <source>The device took longer than %1 s, more than a program of this size needs.</source>
        <translation>%1 秒たっても終わりませんでした。この大きさのプログラムなら、もっと早く終わるはずです。</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <translation>%1%2</translation>
    </message>
    <message>
        <source>Stopped.</source>
        <translation>止めました。</translation>
    </message>
    <message>
        <source>The device answered &quot;%1&quot;.</source>
        <translation>IchigoJam が「%1」と答えました。</translation>
    </message>
    <message>
        <source>Cannot open the port %1: %2. Ask whoever looks after this computer to let you use serial ports (on most systems: to add you to the group dialout; then log in again).</source>
        <translation>ポート %1 を開けません（%2）。このコンピューターを管理している人に、シリアルポートを使えるようにしてもらってください（多くの場合は dialout グループに入れてもらい、ログインし直します）。</translation>
    </message>
    <message>
        <source>Cannot open the port %1: %2. Another program is using it (a terminal, another sender): close that program, then try again.</source>
        <translation>ポート %1 を開けません（%2）。ターミナルや別の送信ソフトなど、このポートを使っているプログラムを閉じてから、もう一度試してください。</translation>
    </message>
    <message>
        <source>Cannot open the port %1: %2. Check that the device&apos;s cable is in and that %1 is its port.</source>
        <translation>ポート %1 を開けません（%2）。IchigoJam のケーブルがつながっているか、%1 が IchigoJam のポートか確かめてください。</translation>
    </message>
    <message>
        <source>stopped after line %1 of %2</source>
        <translation>%2 行のうち %1 行目で停止</translation>
    </message>
    <message>
        <source>the port could not be opened: %1</source>
        <translation>ポートを開けない（%1）</translation>
    </message>
    <message>
        <source>the port was lost</source>
        <translation>接続が切れた</translation>
    </message>
    <message>
        <source>was not at its prompt</source>
        <translation>入力待ちではなかった</translation>
    </message>
    <message>
        <source>did not answer at its prompt</source>
        <translation>返事がなかった</translation>
    </message>
    <message>
        <source>kept printing through ESC</source>
        <translation>ESC でも表示が止まらなかった</translation>
    </message>
    <message>
        <source>refused line %1</source>
        <translation>%1 行目でエラー</translation>
    </message>
    <message>
        <source>answered an error after the last line</source>
        <translation>最後の行のあとでエラー</translation>
    </message>
    <message>
        <source>answered an error to LIST</source>
        <translation>LIST でエラー</translation>
    </message>
    <message>
        <source>did not answer after the last line</source>
        <translation>最後の行のあと返事がなかった</translation>
    </message>
    <message>
        <source>did not finish LIST</source>
        <translation>LIST が終わらなかった</translation>
    </message>
    <message>
        <source>stopped echoing at line %1</source>
        <translation>%1 行目でエコーが止まった</translation>
    </message>
    <message>
        <source>holds another program</source>
        <translation>別のプログラムが入っている</translation>
    </message>
    <message>
        <source>did not save</source>
        <translation>保存できなかった</translation>
    </message>
    <message>
        <source>did not answer SAVE</source>
        <translation>SAVE に返事がなかった</translation>
    </message>
    <message>
        <source>took too long</source>
        <translation>時間がかかりすぎた</translation>
    </message>
    <message>
        <source>stopped</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>the port was lost after line %1</source>
        <translation>%1 行目のあとで接続が切れた</translation>
    </message>
    <message>
        <source>refused a line</source>
        <translation>ある行でエラー</translation>
    </message>
    <message>
        <source>Syntax error</source>
        <translation>Syntax error（書き方がまちがっています）</translation>
    </message>
    <message>
        <source>Out of memory</source>
        <translation>Out of memory（メモリーが足りません）</translation>
    </message>
    <message>
        <source>Stack overflow</source>
        <translation>Stack overflow（GOSUB や FOR の入れ子が深すぎます）</translation>
    </message>
    <message>
        <source>Not match</source>
        <translation>Not match（組になる命令が合いません）</translation>
    </message>
    <message>
        <source>Line error</source>
        <translation>Line error（その番号の行がありません）</translation>
    </message>
    <message>
        <source>Divide by 0</source>
        <translation>Divide by 0（0 で割ろうとしました）</translation>
    </message>
    <message>
        <source>Index out of range</source>
        <translation>Index out of range（番号が範囲の外です）</translation>
    </message>
    <message>
        <source>File error</source>
        <translation>File error（ファイルのエラーです）</translation>
    </message>
    <message>
        <source>Segmentation Fault</source>
        <translation>Segmentation Fault（使えないメモリーにさわりました）</translation>
    </message>
    <message>
        <source>Complex expression</source>
        <translation>Complex expression（式が複雑すぎます）</translation>
    </message>
    <message>
        <source>Illegal argument</source>
        <translation>Illegal argument（使えない値です）</translation>
    </message>
    <message>
        <source>Break</source>
        <translation>Break（止められました）</translation>
    </message>
    <message>
        <source>Too long</source>
        <translation>Too long（長すぎます）</translation>
    </message>
</context>
</TS>
