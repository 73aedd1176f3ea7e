<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>LoadProgress</name>
    <message>
        <source>Reading %1</source>
        <translation>%1 を読み込み中</translation>
    </message>
    <message>
        <source>Waiting for data from %1</source>
        <translation>%1 からのデータを待っています</translation>
    </message>
    <message>
        <source>Writing the points of %1 to the debug log</source>
        <translation>%1 の点をデバッグログに書き出し中</translation>
    </message>
    <message>
        <source>Loading a scan</source>
        <translation>スキャンの読み込み</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Drop waiting loads</source>
        <translation>待機中の読み込みを取り消す</translation>
    </message>
    <message>
        <source>%1 more waiting to load</source>
        <translation>ほかに %1 件が読み込みを待っています</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>MainWindow</source>
        <translation>メインウィンドウ</translation>
    </message>
</context>
<context>
    <name>ScanBase</name>
    <message>
        <source>Frame</source>
        <translation>フレーム</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>読込</translation>
    </message>
    <message>
        <source>Low Energy</source>
        <translation>低エネルギー</translation>
    </message>
    <message>
        <source>High Energy</source>
        <translation>高エネルギー</translation>
    </message>
    <message>
        <source>0</source>
        <translation>0</translation>
    </message>
    <message>
        <source>X column of the low-energy scan, counted from 0.
Read when the file is loaded: choose it before Load.</source>
        <translation>低エネルギースキャンの X の列（0 から数えます）。
ファイルを読み込むときに使われます。読込の前に選んでください。</translation>
    </message>
    <message>
        <source>Y column of the low-energy scan, counted from 0.
Read when the file is loaded: choose it before Load.</source>
        <translation>低エネルギースキャンの Y の列（0 から数えます）。
ファイルを読み込むときに使われます。読込の前に選んでください。</translation>
    </message>
    <message>
        <source>X column of the high-energy scan, counted from 0.
Read when the file is loaded: choose it before Load.</source>
        <translation>高エネルギースキャンの X の列（0 から数えます）。
ファイルを読み込むときに使われます。読込の前に選んでください。</translation>
    </message>
    <message>
        <source>Y column of the high-energy scan, counted from 0.
Read when the file is loaded: choose it before Load.</source>
        <translation>高エネルギースキャンの Y の列（0 から数えます）。
ファイルを読み込むときに使われます。読込の前に選んでください。</translation>
    </message>
    <message>
        <source>Index of the point where low-energy Y / high-energy Y is largest, counted from 0</source>
        <translation>低エネルギーの Y ÷ 高エネルギーの Y が最大になる点の番号（0 から数えます）</translation>
    </message>
    <message>
        <source>X of the low-energy scan at the point of the largest ratio</source>
        <translation>比が最大になる点での低エネルギースキャンの X</translation>
    </message>
    <message>
        <source>X of the high-energy scan at the point of the largest ratio</source>
        <translation>比が最大になる点での高エネルギースキャンの X</translation>
    </message>
</context>
<context>
    <name>ScanView</name>
    <message>
        <source>Frame</source>
        <translation>フレーム</translation>
    </message>
</context>
</TS>
