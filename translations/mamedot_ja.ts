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
        <source> ms per character</source>
        <translation> ミリ秒（1 文字ごと）</translation>
    </message>
    <message>
        <source>Stop the running program and clear it first (ESC, NEW)</source>
        <translation>先に実行中のプログラムを止めて消去する（ESC、NEW）</translation>
    </message>
    <message>
        <source>Wait for the device to echo each line</source>
        <translation>1 行ごとにデバイスのエコーを待つ</translation>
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
        <source>Echo from the device</source>
        <translation>デバイスからのエコー</translation>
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
</context>
</TS>
