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
        <translation>すべてを選択(&amp;A)</translation>
    </message>
    <message>
        <source>&amp;Send to device…</source>
        <translation>デバイスに送信(&amp;S)…</translation>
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
        <translation>デバイス(&amp;D)</translation>
    </message>
    <message>
        <source>&amp;Receive from device…</source>
        <translation>デバイスから受信(&amp;R)…</translation>
    </message>
</context>
<context>
    <name>TestWin</name>
    <message>
        <source>1 character the device cannot show was left out</source>
        <translation>デバイスで表示できない文字 1 個を省いて保存しました</translation>
    </message>
    <message>
        <source>%1 characters the device cannot show were left out</source>
        <translation>デバイスで表示できない文字 %1 個を省いて保存しました</translation>
    </message>
    <message>
        <source>%1: %2 (saved %3, %4 bytes)</source>
        <translation>%1：%2（%3、%4 バイト）</translation>
    </message>
    <message>
        <source>Could not load “%1”: it has a line of %2 characters, and the field cannot show lines longer than %3 characters without freezing. The field is unchanged.</source>
        <translation>「%1」を読み込めませんでした。%2 文字の行があり、フィールドが固まらずに表示できる %3 文字を超えています。フィールドの内容はそのままです。</translation>
    </message>
    <message>
        <source>Could not save “%1”: %2. Any file of that name is unchanged.</source>
        <translation>「%1」を保存できませんでした：%2。同じ名前のファイルは元のままです。</translation>
    </message>
    <message>
        <source>Saved %1: %2 bytes</source>
        <translation>保存しました：%1（%2 バイト）</translation>
    </message>
    <message>
        <source>“%1” is too large to show in the working field, which takes files of up to %2 MiB.</source>
        <translation>「%1」は大きすぎてフィールドに表示できません。読み込めるのは %2 MiB までのファイルです。</translation>
    </message>
    <message>
        <source>Could not read “%1”: %2.</source>
        <translation>「%1」を読み込めませんでした：%2。</translation>
    </message>
    <message>
        <source>the device</source>
        <translation>デバイス</translation>
    </message>
</context>
<context>
    <name>mamedot::device::DeviceSendWindow</name>
    <message>
        <source>Send to device</source>
        <translation>デバイスに送信</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>更新</translation>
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
        <translation>先に実行中のプログラムを止めて消去する（ESC、NEW）</translation>
    </message>
    <message>
        <source>%v of %m lines</source>
        <translation>%v / %m 行</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>送信</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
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
        <translation>送信間隔</translation>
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
        <translation>%1 に送信しています…</translation>
    </message>
    <message>
        <source>Nothing found: the text can be sent as it is.</source>
        <translation>問題は見つかりませんでした。このまま送信できます。</translation>
    </message>
    <message>
        <source>Send anyway</source>
        <translation>このまま送信</translation>
    </message>
    <message>
        <source>by the device&apos;s frame</source>
        <translation>デバイスのフレームに合わせる</translation>
    </message>
    <message>
        <source> ms per key</source>
        <translation> ミリ秒（1 キーごと）</translation>
    </message>
    <message>
        <source>Use the device&apos;s echo where it comes</source>
        <translation>デバイスのエコーがあれば使う</translation>
    </message>
    <message>
        <source>Compare the device&apos;s LIST with what was sent</source>
        <translation>送信したプログラムとデバイスの LIST を照合する</translation>
    </message>
    <message>
        <source>do not save</source>
        <translation>保存しない</translation>
    </message>
    <message>
        <source>slot </source>
        <translation>スロット </translation>
    </message>
    <message>
        <source>Receive</source>
        <translation>受信</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>What the device answers</source>
        <translation>デバイスからの応答</translation>
    </message>
    <message>
        <source>Receive from device</source>
        <translation>デバイスから受信</translation>
    </message>
    <message>
        <source>Receiving from %1...</source>
        <translation>%1 から受信しています…</translation>
    </message>
    <message>
        <source>Line %1: %2 bytes, longer than the device&apos;s line of %3.</source>
        <translation>%1 行目：%2 バイトあり、デバイスの 1 行（%3 バイト）より長すぎます。</translation>
    </message>
    <message>
        <source>Line %1: control code 0x%2 at column %3 acts as an editing key on the device (%4 such codes in the line).</source>
        <translation>%1 行目：%3 桁目の制御コード 0x%2 は、デバイスでは編集キーとして働きます（この行に %4 個あります）。</translation>
    </message>
    <message>
        <source>The program takes %1 bytes; the program area holds %2.</source>
        <translation>プログラムは %1 バイトですが、プログラム領域には %2 バイトまでしか入りません。</translation>
    </message>
    <message>
        <source>Line %1: no line number; the device would run it at once.</source>
        <translation>%1 行目：行番号がありません。デバイスはこの行をすぐに実行します。</translation>
    </message>
    <message>
        <source>Line %1: the device refuses the line number %2 (it takes 1 to 32767).</source>
        <translation>%1 行目：行番号 %2 はデバイスで使えません（1〜32767 が使えます）。</translation>
    </message>
    <message>
        <source>Line %1: the device stores line number %2 as line %3.</source>
        <translation>%1 行目：デバイスは行番号 %2 を %3 行として記憶します。</translation>
    </message>
    <message>
        <source>Line %1: the device reads the digits with spaces between them as line %2.</source>
        <translation>%1 行目：デバイスは間に空白のある数字を行番号 %2 として読みます。</translation>
    </message>
</context>
<context>
    <name>mamedot::device::DeviceSender</name>
    <message>
        <source>The rate %1 is not one the device uses (115200, 57600, 38400, 19200, 9600).</source>
        <translation>通信速度 %1 はデバイスでは使えません（115200、57600、38400、19200、9600 が使えます）。</translation>
    </message>
    <message>
        <source>A pace of %1 ms is faster than the device takes keys (one a frame, %2 ms or more).</source>
        <translation>%1 ミリ秒の間隔は、デバイスがキーを受け取る速さ（1 フレームに 1 キー、%2 ミリ秒以上）より速すぎます。</translation>
    </message>
    <message>
        <source>Stopped.</source>
        <translation>停止しました。</translation>
    </message>
    <message>
        <source>Cannot open the port %1: %2</source>
        <translation>ポート %1 を開けません：%2</translation>
    </message>
    <message>
        <source>The device answered &quot;%1&quot; to line %2 (&quot;%3&quot;).</source>
        <translation>%2 行目（「%3」）にデバイスが「%1」と応答しました。</translation>
    </message>
    <message>
        <source>The device is not at its prompt: it answered &quot;%1&quot;.</source>
        <translation>デバイスが入力待ちになっていません。応答は「%1」でした。</translation>
    </message>
    <message>
        <source>The device answered &quot;%1&quot; after the last line.</source>
        <translation>最後の行のあと、デバイスが「%1」と応答しました。</translation>
    </message>
    <message>
        <source>The device answered &quot;%1&quot;.</source>
        <translation>デバイスが「%1」と応答しました。</translation>
    </message>
    <message>
        <source>The device answered &quot;%1&quot; to LIST.</source>
        <translation>LIST にデバイスが「%1」と応答しました。</translation>
    </message>
    <message>
        <source>Sent %1 lines; LIST shows them as sent; saved in slot %2 (the device said &quot;%3&quot;).</source>
        <translation>%1 行を送信し、LIST で送信どおりであることを確かめ、スロット %2 に保存しました（デバイスの応答：「%3」）。</translation>
    </message>
    <message>
        <source>The device answered &quot;%1&quot; to SAVE %2.</source>
        <translation>SAVE %2 にデバイスが「%1」と応答しました。</translation>
    </message>
    <message>
        <source>Sent %1 lines.</source>
        <translation>%1 行を送信しました。</translation>
    </message>
    <message numerus="yes">
        <source>Received %n lines.</source>
        <translation>
            <numerusform>%n 行を受信しました。</numerusform>
        </translation>
    </message>
    <message>
        <source>line %1 is missing (sent &quot;%2&quot;)</source>
        <translation>%1 行目がありません（送信したのは「%2」）</translation>
    </message>
    <message>
        <source>it lists &quot;%1&quot;, which was not sent</source>
        <translation>送信していない「%1」が LIST に出ています</translation>
    </message>
    <message>
        <source>line %1 is missing (sent &quot;%2&quot;; LIST shows &quot;%3&quot; there)</source>
        <translation>%1 行目がありません（送信したのは「%2」、LIST ではそこに「%3」）</translation>
    </message>
    <message>
        <source>line %1 differs: sent &quot;%2&quot;, LIST shows &quot;%3&quot;</source>
        <translation>%1 行目が違います：送信したのは「%2」、LIST では「%3」</translation>
    </message>
    <message>
        <source>The device holds another program: %1.</source>
        <translation>デバイスには別のプログラムが入っています：%1。</translation>
    </message>
    <message>
        <source>Sent %1 lines; LIST shows them as sent.</source>
        <translation>%1 行を送信し、LIST で送信どおりであることを確かめました。</translation>
    </message>
    <message>
        <source>The port %1 failed: %2</source>
        <translation>ポート %1 でエラーが起きました：%2</translation>
    </message>
    <message>
        <source>Sent %1 lines, unconfirmed: nothing came back from the device, so neither its prompt nor its answers were seen.</source>
        <translation>%1 行を送信しましたが、確認できていません。デバイスから何も返ってこないため、入力待ちも応答も確かめられませんでした。</translation>
    </message>
    <message>
        <source>The device did not answer at its prompt (asked %1, expected %2).</source>
        <translation>デバイスが入力待ちで応答しませんでした（%1 に対して %2 を待ちました）。</translation>
    </message>
    <message>
        <source>The device did not answer after the last line.</source>
        <translation>最後の行のあと、デバイスが応答しませんでした。</translation>
    </message>
    <message>
        <source>The device did not finish LIST.</source>
        <translation>デバイスの LIST が終わりませんでした。</translation>
    </message>
    <message>
        <source>The device did not answer SAVE %1.</source>
        <translation>デバイスが SAVE %1 に応答しませんでした。</translation>
    </message>
    <message>
        <source>The device stopped echoing at line %1.</source>
        <translation>%1 行目でデバイスのエコーが止まりました。</translation>
    </message>
    <message>
        <source> (no answer within %1 ms)</source>
        <translation>（%1 ミリ秒以内に応答がありません）</translation>
    </message>
    <message>
        <source>Stopped after line %1 of %2; the device holds lines up to %1.</source>
        <translation>%2 行中 %1 行目のあとで停止しました。デバイスには %1 行目までが入っています。</translation>
    </message>
    <message>
        <source>The device keeps printing and did not stop at ESC (its program may have turned Break off with UART); stop it on the device and try again.</source>
        <translation>デバイスが出力を続けていて、ESC で止まりませんでした（プログラムが UART で Break を切っているのかもしれません）。デバイス側で止めてから、もう一度試してください。</translation>
    </message>
    <message>
        <source>The device took longer than %1 s, more than a program of this size needs.</source>
        <translation>デバイスが %1 秒を超えてもかかりました。この大きさのプログラムに要る時間を超えています。</translation>
    </message>
</context>
</TS>
