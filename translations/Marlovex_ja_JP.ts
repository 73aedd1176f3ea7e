<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>ColumnsDialog</name>
    <message>
        <source>Columns of the low-energy scan</source>
        <translation>低エネルギースキャンの列</translation>
    </message>
    <message>
        <source>Columns of the high-energy scan</source>
        <translation>高エネルギースキャンの列</translation>
    </message>
    <message>
        <source>The columns the header of the scan's first file names. Double-click one to put its name into the field last typed in.</source>
        <translation>スキャンの最初のファイルのヘッダーが名前を付けている列です。ダブルクリックすると、最後に入力した欄にその名前が入ります。</translation>
    </message>
    <message>
        <source>The header of the scan's first file names no columns: give columns by number, as $N in an expression.</source>
        <translation>スキャンの最初のファイルのヘッダーには列の名前がありません。列は番号で、式では $N で指定してください。</translation>
    </message>
    <message>
        <source>No file is loaded: names are looked up in the header of each file as it loads.</source>
        <translation>ファイルが読み込まれていません。名前はファイルを読み込むときにそのヘッダーから探します。</translation>
    </message>
    <message>
        <source>Column</source>
        <translation>列</translation>
    </message>
    <message>
        <source>XDI</source>
        <translation>XDI</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名前</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>単位</translation>
    </message>
    <message>
        <source>The column's number as the choosers count, from 0</source>
        <translation>列選択と同じく 0 から数えた列の番号</translation>
    </message>
    <message>
        <source>The number the header's Column.N line gives it, counted from 1</source>
        <translation>ヘッダーの Column.N 行が付けている番号（1 から数えます）</translation>
    </message>
    <message>
        <source>&amp;X:</source>
        <translation>X(&amp;X):</translation>
    </message>
    <message>
        <source>&amp;Y:</source>
        <translation>Y(&amp;Y):</translation>
    </message>
    <message>
        <source>A column number from 0 to %1, a name the header gives, or an expression such as ln(i0/itrans) of $N, names, numbers, + - * / ^, ln, log10, exp, sqrt, abs, min and max, as marlovex-ratio's column options take</source>
        <translation>0 から %1 までの列番号、ヘッダーにある名前、または ln(i0/itrans) のような式（$N、名前、数、+ - * / ^、ln、log10、exp、sqrt、abs、min、max）。marlovex-ratio の列オプションと同じです</translation>
    </message>
    <message>
        <source>Read the scan's files again with these columns</source>
        <translation>この列でスキャンのファイルを読み直します</translation>
    </message>
    <message>
        <source>Looked up in the header of each file as it loads.</source>
        <translation>ファイルを読み込むときにそのヘッダーから探します。</translation>
    </message>
</context>
<context>
    <name>DoubtWords</name>
    <message>
        <source>small denominator</source>
        <translation>小さな分母</translation>
    </message>
    <message>
        <source>Points paired by index lie up to %1 apart in X (at index %2), %3 at the maximum: more than %4, half the low-energy scan's median X step.</source>
        <translation>番号で組にした点の X は最大 %1 離れています（番号 %2）。最大値の位置では %3 で、低エネルギースキャンの X の刻みの中央値の半分 %4 を超えています。</translation>
    </message>
    <message>
        <source>The scans have unequal point counts, %1 low-energy and %2 high-energy: only the first %3 points are paired by index.</source>
        <translation>スキャンの点の数が違います（低エネルギー %1、高エネルギー %2）。番号で組になるのは最初の %3 点だけです。</translation>
    </message>
    <message>
        <source>Small denominator at the maximum: the high-energy Y there is %1, below 1e-10 in magnitude, so the ratio divides by 1e-10.</source>
        <translation>最大値の位置の分母が小さすぎます。そこでの高エネルギーの Y は %1 で、絶対値が 1e-10 未満のため、比は 1e-10 で割っています。</translation>
    </message>
    <message>
        <source>Small denominator at the maximum: the high-energy Y there is %1, below %2% of the high-energy scan's Y range %3.</source>
        <translation>最大値の位置の分母が小さすぎます。そこでの高エネルギーの Y は %1 で、高エネルギースキャンの Y の範囲 %3 の %2% 未満です。</translation>
    </message>
    <message>
        <source>Fields that are not numbers were read as 0: %1 in the low-energy scan, %2 in the high-energy scan.</source>
        <translation>数値でない欄を 0 として読みました。低エネルギースキャンで %1 個、高エネルギースキャンで %2 個です。</translation>
    </message>
    <message>
        <source>Points whose X or Y is not a finite number (NaN or infinity): %1 in the low-energy scan, %2 in the high-energy scan. The curves break there; the axes (View &gt; Axes and legend) and the exported figure are scaled to the finite values.</source>
        <translation>X または Y が有限の数でない点（NaN または無限大）があります。低エネルギースキャンで %1 個、高エネルギースキャンで %2 個です。曲線はそこで途切れます。軸（表示 &gt; 軸と凡例）と書き出した図は有限の値に合わせて目盛られます。</translation>
    </message>
    <message>
        <source>X gap</source>
        <translation>X のずれ</translation>
    </message>
    <message>
        <source>point counts</source>
        <translation>点の数</translation>
    </message>
    <message>
        <source>fields not numbers</source>
        <translation>数値でない欄</translation>
    </message>
    <message>
        <source>points not finite</source>
        <translation>有限でない点</translation>
    </message>
</context>
<context>
    <name>ExportDialog</name>
    <message>
        <source>Export figure</source>
        <translation>図の書き出し</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>大きさ</translation>
    </message>
    <message>
        <source>Texts</source>
        <translation>文字</translation>
    </message>
    <message>
        <source>Look and ranges</source>
        <translation>見た目と範囲</translation>
    </message>
    <message>
        <source>The figure as the file will show it, scaled to fit</source>
        <translation>ファイルに書き出す図（枠に合わせて縮小）</translation>
    </message>
    <message>
        <source>Export...</source>
        <translation>書き出す...</translation>
    </message>
    <message>
        <source>Choose the file; its name's extension chooses the format, %1</source>
        <translation>ファイルを選びます。名前の拡張子で形式（%1）が決まります</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>任意</translation>
    </message>
    <message>
        <source>One journal column, 3.5 in at 300 DPI</source>
        <translation>論文誌の 1 段幅、3.5 インチ、300 DPI</translation>
    </message>
    <message>
        <source>Two journal columns, 7 in at 300 DPI</source>
        <translation>論文誌の 2 段幅、7 インチ、300 DPI</translation>
    </message>
    <message>
        <source>Slide, 1920 x 1080 at 192 DPI</source>
        <translation>スライド、1920 x 1080、192 DPI</translation>
    </message>
    <message>
        <source>The view's size</source>
        <translation>表示中のプロットの大きさ</translation>
    </message>
    <message>
        <source>Preset:</source>
        <translation>定型:</translation>
    </message>
    <message>
        <source>pixels</source>
        <translation>ピクセル</translation>
    </message>
    <message>
        <source>inches</source>
        <translation>インチ</translation>
    </message>
    <message>
        <source>Unit:</source>
        <translation>単位:</translation>
    </message>
    <message>
        <source>Width:</source>
        <translation>幅:</translation>
    </message>
    <message>
        <source>Height:</source>
        <translation>高さ:</translation>
    </message>
    <message>
        <source>Text, ticks and lines keep their size in inches at any resolution</source>
        <translation>文字、目盛り、線はどの解像度でもインチでの大きさを保ちます</translation>
    </message>
    <message>
        <source>Resolution (DPI):</source>
        <translation>解像度 (DPI):</translation>
    </message>
    <message>
        <source>Title:</source>
        <translation>題:</translation>
    </message>
    <message>
        <source>X axis title:</source>
        <translation>X 軸の題:</translation>
    </message>
    <message>
        <source>Y axis title:</source>
        <translation>Y 軸の題:</translation>
    </message>
    <message>
        <source>Ratio axis title:</source>
        <translation>比の軸の題:</translation>
    </message>
    <message>
        <source>Above the plot where one row fits, else inside</source>
        <translation>1 行に収まればプロットの上、収まらなければ中</translation>
    </message>
    <message>
        <source>Above the plot</source>
        <translation>プロットの上</translation>
    </message>
    <message>
        <source>Inside the plot, where it hides the least</source>
        <translation>プロットの中（隠す部分が最も少ない隅）</translation>
    </message>
    <message>
        <source>None</source>
        <translation>なし</translation>
    </message>
    <message>
        <source>Legend:</source>
        <translation>凡例:</translation>
    </message>
    <message>
        <source>Low-energy scan's name:</source>
        <translation>低エネルギースキャンの名前:</translation>
    </message>
    <message>
        <source>High-energy scan's name:</source>
        <translation>高エネルギースキャンの名前:</translation>
    </message>
    <message>
        <source>Ratio's name:</source>
        <translation>比の名前:</translation>
    </message>
    <message>
        <source>Maximum's label:</source>
        <translation>最大値のラベル:</translation>
    </message>
    <message>
        <source>{x} stands for its X, {ratio} for the ratio, {index} for its index; empty: the marker alone</source>
        <translation>{x} はその X、{ratio} は比、{index} は番号になります。空欄: 印だけ</translation>
    </message>
    <message>
        <source>Empty: the text shown in grey, from the files and their headers</source>
        <translation>空欄: 灰色で示した文字（ファイルとそのヘッダーから）</translation>
    </message>
    <message>
        <source>Colour: black, blue and red</source>
        <translation>カラー: 黒、青、赤</translation>
    </message>
    <message>
        <source>Grey: solid, dashed and dotted</source>
        <translation>グレー: 実線、破線、点線</translation>
    </message>
    <message>
        <source>Curves:</source>
        <translation>曲線:</translation>
    </message>
    <message>
        <source> pt</source>
        <translation> pt</translation>
    </message>
    <message>
        <source>Font size:</source>
        <translation>文字の大きさ:</translation>
    </message>
    <message>
        <source>Line width:</source>
        <translation>線の太さ:</translation>
    </message>
    <message>
        <source>the data's</source>
        <translation>データの範囲</translation>
    </message>
    <message>
        <source>From:to, either end may be left out; empty: the data's range</source>
        <translation>始め:終わり（どちらかは省略可）。空欄: データの範囲</translation>
    </message>
    <message>
        <source>X range:</source>
        <translation>X の範囲:</translation>
    </message>
    <message>
        <source>Y range:</source>
        <translation>Y の範囲:</translation>
    </message>
    <message>
        <source>Ratio range:</source>
        <translation>比の範囲:</translation>
    </message>
    <message>
        <source>Logarithmic ratio axis</source>
        <translation>比の軸を対数にする</translation>
    </message>
    <message>
        <source>The figure marlovex-ratio --plot FILE --decorate makes: 800 x 600 pixels at 96 DPI, the texts from the headers</source>
        <translation>marlovex-ratio --plot FILE --decorate が作る図: 96 DPI で 800 x 600 ピクセル、文字はヘッダーから</translation>
    </message>
    <message>
        <source>Tick labels:</source>
        <translation>目盛りの数字:</translation>
    </message>
    <message>
        <source>With a common factor where labels in full are long</source>
        <translation>そのままでは長いとき共通の因数をくくり出す</translation>
    </message>
    <message>
        <source>Every value in full</source>
        <translation>すべての値をそのまま書く</translation>
    </message>
    <message>
        <source>A factor common to an axis's labels, a power of ten or an offset, is stated once at the axis's end, as marlovex-ratio --tick-format auto writes it</source>
        <translation>軸の数字に共通の因数（10 のべき乗またはオフセット）を軸の端に一度だけ書きます（marlovex-ratio --tick-format auto と同じ）</translation>
    </message>
    <message>
        <source> in</source>
        <translation> インチ</translation>
    </message>
    <message>
        <source> px</source>
        <translation> px</translation>
    </message>
    <message>
        <source>%1 x %2 pixels, %3 x %4 in</source>
        <translation>%1 x %2 ピクセル、%3 x %4 インチ</translation>
    </message>
    <message>
        <source>X range</source>
        <translation>X の範囲</translation>
    </message>
    <message>
        <source>Y range</source>
        <translation>Y の範囲</translation>
    </message>
    <message>
        <source>ratio range</source>
        <translation>比の範囲</translation>
    </message>
    <message>
        <source>The %1 "%2" is no range from:to with the start below the end; either end may be left out.</source>
        <translation>%1「%2」は、始めが終わりより小さい 始め:終わり の範囲ではありません。どちらかの端は省略できます。</translation>
    </message>
    <message>
        <source>A logarithmic ratio axis has no place for %1: its range needs ends above 0.</source>
        <translation>対数の比の軸に %1 は置けません。範囲の両端は 0 より大きくしてください。</translation>
    </message>
    <message>
        <source>%1 x %2 pixels is too small for the figure at %3 DPI with this font size, which needs at least %4 x %5.</source>
        <translation>%1 x %2 ピクセルは、%3 DPI でこの文字の大きさの図には小さすぎます。少なくとも %4 x %5 が必要です。</translation>
    </message>
    <message>
        <source>No figure</source>
        <translation>図はありません</translation>
    </message>
    <message>
        <source>No preview of a figure this large; the file is made all the same.</source>
        <translation>これほど大きな図は下見できませんが、ファイルは作れます。</translation>
    </message>
    <message>
        <source>No preview: %1</source>
        <translation>下見できません: %1</translation>
    </message>
</context>
<context>
    <name>ExportFile</name>
    <message>
        <source>Cannot write "%1": %2.</source>
        <translation>「%1」に書き込めません: %2。</translation>
    </message>
    <message>
        <source>Cannot export to "%1": it is the low-energy scan's file "%2", which is never written over.</source>
        <translation>「%1」に書き出せません。それは低エネルギースキャンのファイル「%2」で、上書きはしません。</translation>
    </message>
    <message>
        <source>Cannot export to "%1": it is the high-energy scan's file "%2", which is never written over.</source>
        <translation>「%1」に書き出せません。それは高エネルギースキャンのファイル「%2」で、上書きはしません。</translation>
    </message>
    <message>
        <source>Cannot write "%1": it is a named pipe that no program reads from.</source>
        <translation>「%1」に書き込めません。それは名前付きパイプで、読み出しているプログラムがありません。</translation>
    </message>
    <message>
        <source>The export to "%1" was canceled.</source>
        <translation>「%1」への書き出しを取り消しました。</translation>
    </message>
    <message>
        <source>There is no ratio to export yet: load both scans first.</source>
        <translation>書き出す比はまだありません。先に両方のスキャンを読み込んでください。</translation>
    </message>
    <message>
        <source>Cannot export to "%1": out of memory for the table.</source>
        <translation>「%1」に書き出せません。表のためのメモリが足りません。</translation>
    </message>
</context>
<context>
    <name>ExportJob</name>
    <message>
        <source>Writing the figure to "%1"...</source>
        <translation>図を「%1」に書き込んでいます...</translation>
    </message>
    <message>
        <source>Export figure</source>
        <translation>図の書き出し</translation>
    </message>
    <message>
        <source>Writing the table to "%1"...</source>
        <translation>表を「%1」に書き込んでいます...</translation>
    </message>
    <message>
        <source>Export table</source>
        <translation>表の書き出し</translation>
    </message>
</context>
<context>
    <name>FigureExport</name>
    <message>
        <source>There is no figure to export yet: load both scans first.</source>
        <translation>書き出す図はまだありません。先に両方のスキャンを読み込んでください。</translation>
    </message>
    <message>
        <source>Cannot export to "%1": the name must end in %2, which chooses the format.</source>
        <translation>「%1」に書き出せません。名前の末尾は %2 のいずれかにしてください（それで形式が決まります）。</translation>
    </message>
    <message>
        <source>, </source>
        <translation>、</translation>
    </message>
    <message>
        <source> or </source>
        <translation>、</translation>
    </message>
    <message>
        <source>Cannot export to "%1": %2.</source>
        <translation>「%1」に書き出せません: %2。</translation>
    </message>
</context>
<context>
    <name>FigureFormat</name>
    <message>
        <source>PNG image (*.png)</source>
        <translation>PNG 画像 (*.png)</translation>
    </message>
    <message>
        <source>SVG drawing (*.svg)</source>
        <translation>SVG 図 (*.svg)</translation>
    </message>
    <message>
        <source>PDF document (*.pdf)</source>
        <translation>PDF 文書 (*.pdf)</translation>
    </message>
</context>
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
    <message>
        <source>&amp;File</source>
        <translation>ファイル(&amp;F)</translation>
    </message>
    <message>
        <source>Open &amp;low-energy scan...</source>
        <translation>低エネルギースキャンを開く(&amp;L)...</translation>
    </message>
    <message>
        <source>Choose the low-energy scan's file, as its Load button does</source>
        <translation>低エネルギースキャンのファイルを選びます（読込ボタンと同じ）</translation>
    </message>
    <message>
        <source>Open &amp;high-energy scan...</source>
        <translation>高エネルギースキャンを開く(&amp;H)...</translation>
    </message>
    <message>
        <source>Choose the high-energy scan's file, as its Load button does</source>
        <translation>高エネルギースキャンのファイルを選びます（読込ボタンと同じ）</translation>
    </message>
    <message>
        <source>&amp;Export figure...</source>
        <translation>図を書き出す(&amp;E)...</translation>
    </message>
    <message>
        <source>Save the plot with axes, titles, a legend and the maximum marked, as %1</source>
        <translation>目盛り、軸の題、凡例、最大値の印を付けたプロットを %1 で保存します</translation>
    </message>
    <message>
        <source>&amp;New window</source>
        <translation>新しいウィンドウ(&amp;N)</translation>
    </message>
    <message>
        <source>Open another window for another pair of scans</source>
        <translation>別のスキャンの組のためにウィンドウをもう一つ開きます</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>終了(&amp;Q)</translation>
    </message>
    <message>
        <source>Close every window and end the program, and any load with it</source>
        <translation>すべてのウィンドウを閉じてプログラムを終了します（読み込み中のものも終わります）</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>ヘルプ(&amp;H)</translation>
    </message>
    <message>
        <source>&amp;About Marlovex</source>
        <translation>Marlovex について(&amp;A)</translation>
    </message>
    <message>
        <source>The version, the licence and where the manual is</source>
        <translation>バージョン、ライセンス、マニュアルの場所</translation>
    </message>
    <message>
        <source>Export figure</source>
        <translation>図の書き出し</translation>
    </message>
    <message>
        <source>Figure written to %1</source>
        <translation>図を %1 に書き出しました</translation>
    </message>
    <message>
        <source>Marlovex %1

Compares a low-energy and a high-energy scan of one sample and finds their largest ratio.

Copyright 2026 Marlovex maintainers. Free software under the MIT licence.

The manuals of the window and of the command line:
man marlovex
man marlovex-ratio

The README and the licence's full text, once the package is installed:
/usr/share/doc/marlovex</source>
        <translation>Marlovex %1

一つの試料の低エネルギーと高エネルギーのスキャンを比べ、比の最大を求めます。

Copyright 2026 Marlovex maintainers。MIT ライセンスのフリーソフトウェアです。

ウィンドウとコマンドラインのマニュアル:
man marlovex
man marlovex-ratio

README とライセンスの全文（パッケージを入れた後）:
/usr/share/doc/marlovex</translation>
    </message>
    <message>
        <source>About Marlovex</source>
        <translation>Marlovex について</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>表示(&amp;V)</translation>
    </message>
    <message>
        <source>&amp;Axes and legend</source>
        <translation>軸と凡例(&amp;A)</translation>
    </message>
    <message>
        <source>Draw the figure Export writes: axes with ticks, titles, a legend and the maximum marked; drag a rectangle or turn the wheel to zoom</source>
        <translation>書き出す図を描きます: 目盛り付きの軸、題、凡例、最大値の印。四角形をドラッグするかホイールを回すと拡大縮小します</translation>
    </message>
    <message>
        <source>Cursor &amp;readout</source>
        <translation>カーソル位置の値(&amp;R)</translation>
    </message>
    <message>
        <source>Show in the status bar the X and Y under the mouse, and the nearest low-energy point with both scans' Y and their ratio</source>
        <translation>マウス位置の X と Y、最も近い低エネルギーの点での両スキャンの Y とその比をステータスバーに表示します</translation>
    </message>
    <message>
        <source>Pair by &amp;X</source>
        <translation>X で対応付け(&amp;X)</translation>
    </message>
    <message>
        <source>Divide each low-energy Y by the high-energy Y interpolated at its X, as marlovex-ratio --pair-by x does, instead of point by point</source>
        <translation>点ごとではなく、各低エネルギーの Y をその X で補間した高エネルギーの Y で割ります（marlovex-ratio --pair-by x と同じ）</translation>
    </message>
    <message>
        <source>&amp;Search only the visible X range</source>
        <translation>表示中の X 範囲だけを探す(&amp;S)</translation>
    </message>
    <message>
        <source>Find the largest ratio among the points whose X the zoomed axes show, as marlovex-ratio --x-range does</source>
        <translation>拡大した軸に表示されている X の点の中から最大の比を探します（marlovex-ratio --x-range と同じ）</translation>
    </message>
    <message>
        <source>&amp;Whole scans</source>
        <translation>スキャン全体(&amp;W)</translation>
    </message>
    <message>
        <source>Zoom out to the whole scans, as a double-click on the plot does</source>
        <translation>スキャン全体まで縮小します（プロットのダブルクリックと同じ）</translation>
    </message>
    <message>
        <source>Cannot export to "%1": another export is being written.</source>
        <translation>「%1」に書き出せません。別の図を書き出している最中です。</translation>
    </message>
    <message>
        <source>&amp;Log ratio axis</source>
        <translation>比の対数軸(&amp;L)</translation>
    </message>
    <message>
        <source>Give the ratio a logarithmic axis, as marlovex-ratio --log-ratio does; a ratio at or below 0 has no place on it</source>
        <translation>比の軸を対数にします（marlovex-ratio --log-ratio と同じ）。0 以下の比は軸に載りません</translation>
    </message>
    <message>
        <source>Zoom needs View &gt; Axes and legend</source>
        <translation>拡大縮小には 表示 &gt; 軸と凡例 が必要です</translation>
    </message>
    <message>
        <source>Export &amp;table...</source>
        <translation>表を書き出す(&amp;T)...</translation>
    </message>
    <message>
        <source>Save every pair with its ratio as a tab-separated table, as marlovex-ratio --table writes it</source>
        <translation>すべての点の組とその比をタブ区切りの表として保存します（marlovex-ratio --table と同じ）</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>編集(&amp;E)</translation>
    </message>
    <message>
        <source>&amp;Copy result</source>
        <translation>結果をコピー(&amp;C)</translation>
    </message>
    <message>
        <source>Copy the index, both X values and the largest ratio, tab-separated and in full, as marlovex-ratio's result line gives them</source>
        <translation>番号、両方の X、最大の比を、すべての桁をタブ区切りでコピーします（marlovex-ratio の結果の行と同じ）</translation>
    </message>
    <message>
        <source>Minimum &amp;denominator...</source>
        <translation>分母の下限(&amp;D)...</translation>
    </message>
    <message>
        <source>Leave the pairs whose high-energy Y is below a bound out of the maximum and the ratio curve, as marlovex-ratio --min-denominator does</source>
        <translation>高エネルギーの Y が下限より小さい点の組を、最大値と比の曲線から除きます（marlovex-ratio --min-denominator と同じ）</translation>
    </message>
    <message>
        <source>Export table</source>
        <translation>表の書き出し</translation>
    </message>
    <message>
        <source>Tab-separated tables (*.tsv *.txt *.dat)</source>
        <translation>タブ区切りの表 (*.tsv *.txt *.dat)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>すべてのファイル (*)</translation>
    </message>
    <message>
        <source>There is no maximum to copy.</source>
        <translation>コピーする最大値がありません。</translation>
    </message>
    <message>
        <source>Copied: %1</source>
        <translation>コピーしました: %1</translation>
    </message>
    <message>
        <source>Table written to %1</source>
        <translation>表を %1 に書き出しました</translation>
    </message>
</context>
<context>
    <name>MinDenominatorDialog</name>
    <message>
        <source>Minimum denominator</source>
        <translation>分母の下限</translation>
    </message>
    <message>
        <source>Leave out of the maximum and the ratio curve the pairs whose high-energy Y is below this in magnitude, as marlovex-ratio --min-denominator does: a number, or a percentage of the high-energy scan's Y range such as 5%. Empty: leave none out.</source>
        <translation>高エネルギーの Y の絶対値がこれより小さい点の組を、最大値と比の曲線から除きます（marlovex-ratio --min-denominator と同じ）。数値、または 5% のような高エネルギースキャンの Y の範囲に対する百分率で指定します。空欄: 何も除きません。</translation>
    </message>
    <message>
        <source>none</source>
        <translation>なし</translation>
    </message>
    <message>
        <source>"%1" is neither a number from 0 up nor a percentage such as 5%.</source>
        <translation>「%1」は 0 以上の数値でも、5% のような百分率でもありません。</translation>
    </message>
</context>
<context>
    <name>ScanActions</name>
    <message>
        <source>Replace lo&amp;w-energy scan...</source>
        <translation>低エネルギースキャンを置き換える(&amp;W)...</translation>
    </message>
    <message>
        <source>Choose a file whose points take the place of the low-energy scan's</source>
        <translation>低エネルギースキャンの点と置き換えるファイルを選びます</translation>
    </message>
    <message>
        <source>Replace hi&amp;gh-energy scan...</source>
        <translation>高エネルギースキャンを置き換える(&amp;G)...</translation>
    </message>
    <message>
        <source>Choose a file whose points take the place of the high-energy scan's</source>
        <translation>高エネルギースキャンの点と置き換えるファイルを選びます</translation>
    </message>
    <message>
        <source>&amp;Reload scans</source>
        <translation>スキャンを読み直す(&amp;R)</translation>
    </message>
    <message>
        <source>Read every file of both scans again, in the order loaded, with the columns chosen now, in place of their points</source>
        <translation>両方のスキャンのすべてのファイルを読み込んだ順に今の列で読み直し、点を置き換えます</translation>
    </message>
    <message>
        <source>&amp;Clear scans</source>
        <translation>スキャンを消去(&amp;C)</translation>
    </message>
    <message>
        <source>Empty both scans, as the window started</source>
        <translation>両方のスキャンを空にします（起動したときと同じ）</translation>
    </message>
    <message>
        <source>Col&amp;umns of the low-energy scan...</source>
        <translation>低エネルギースキャンの列(&amp;U)...</translation>
    </message>
    <message>
        <source>Choose the low-energy scan's X and Y by number, by the header's name or as an expression such as ln(i0/itrans), and read it again</source>
        <translation>低エネルギースキャンの X と Y を番号、ヘッダーの名前、または ln(i0/itrans) のような式で選び、読み直します</translation>
    </message>
    <message>
        <source>Colu&amp;mns of the high-energy scan...</source>
        <translation>高エネルギースキャンの列(&amp;M)...</translation>
    </message>
    <message>
        <source>Choose the high-energy scan's X and Y by number, by the header's name or as an expression such as ln(i0/itrans), and read it again</source>
        <translation>高エネルギースキャンの X と Y を番号、ヘッダーの名前、または ln(i0/itrans) のような式で選び、読み直します</translation>
    </message>
    <message>
        <source>&amp;Follow growing files</source>
        <translation>増えるファイルを追う(&amp;F)</translation>
    </message>
    <message>
        <source>Add to each scan the new lines of its files as they are written, within a second</source>
        <translation>ファイルに書き足された行を 1 秒以内にそのスキャンに加えます</translation>
    </message>
    <message>
        <source>Replace the low-energy scan</source>
        <translation>低エネルギースキャンの置き換え</translation>
    </message>
    <message>
        <source>Replace the high-energy scan</source>
        <translation>高エネルギースキャンの置き換え</translation>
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
    <message>
        <source>The largest ratio: %1</source>
        <translation>最大の比: %1</translation>
    </message>
    <message>
        <source>Columns of the low-energy scan...</source>
        <translation>低エネルギースキャンの列...</translation>
    </message>
    <message>
        <source>Columns of the high-energy scan...</source>
        <translation>高エネルギースキャンの列...</translation>
    </message>
    <message>
        <source>Read as %1 until this chooser is changed.</source>
        <translation>この列選択を変えるまで %1 として読みます。</translation>
    </message>
    <message>
        <source>the columns are given by name, and only a file that can be read twice has a header to look them up in before its data</source>
        <translation>列が名前で指定されています。データの前にヘッダーから列を探せるのは、二度読めるファイルだけです</translation>
    </message>
</context>
<context>
    <name>ScanView</name>
    <message>
        <source>Frame</source>
        <translation>フレーム</translation>
    </message>
</context>
<context>
    <name>StatusTexts</name>
    <message>
        <source>Cannot open %1</source>
        <translation>%1 を開けません</translation>
    </message>
    <message>
        <source>Cannot open scan file "%1": %2. The scans are as they were.</source>
        <translation>スキャンファイル「%1」を開けません: %2。スキャンは元のままです。</translation>
    </message>
    <message>
        <source>Error reading %1</source>
        <translation>%1 の読み込みでエラー</translation>
    </message>
    <message>
        <source>Error reading scan file "%1": %2. The points before the error were loaded.</source>
        <translation>スキャンファイル「%1」の読み込み中にエラー: %2。エラーの前までの点は読み込まれました。</translation>
    </message>
    <message>
        <source>Out of memory loading %1</source>
        <translation>%1 の読み込みでメモリ不足</translation>
    </message>
    <message>
        <source>Cannot load scan file "%1": out of memory. Nothing of it was loaded; the scans are as they were.</source>
        <translation>スキャンファイル「%1」を読み込めません: メモリが足りません。何も読み込まれず、スキャンは元のままです。</translation>
    </message>
    <message>
        <source>Too many points in %1</source>
        <translation>%1 は点が多すぎます</translation>
    </message>
    <message>
        <source>Cannot load scan file "%1": a scan holds at most %2 points. Nothing of it was loaded; the scans are as they were.</source>
        <translation>スキャンファイル「%1」を読み込めません: 一つのスキャンに入る点は %2 個までです。何も読み込まれず、スキャンは元のままです。</translation>
    </message>
    <message>
        <source>Loading %1 canceled</source>
        <translation>%1 の読み込みを取り消しました</translation>
    </message>
    <message>
        <source>Loading scan file "%1" was canceled. The scans are as they were.</source>
        <translation>スキャンファイル「%1」の読み込みは取り消されました。スキャンは元のままです。</translation>
    </message>
    <message>
        <source>%1 not loaded</source>
        <translation>%1 は読み込んでいません</translation>
    </message>
    <message>
        <source>"%1" was not loaded, nor any file named after it: the window compares two scans, the low-energy and the high-energy one.</source>
        <translation>「%1」とその後に指定したファイルは読み込んでいません。このウィンドウが比べるのは低エネルギーと高エネルギーの二つのスキャンです。</translation>
    </message>
    <message>
        <source>Unknown option %1</source>
        <translation>不明なオプション %1</translation>
    </message>
    <message>
        <source>Unknown option %1 on the command line: nothing was loaded for it. A file of that name loads when "--" comes before it.</source>
        <translation>コマンドラインの %1 は不明なオプションです。これについては何も読み込んでいません。この名前のファイルは、前に「--」を置くと読み込めます。</translation>
    </message>
    <message>
        <source>%1 is not a text file</source>
        <translation>%1 はテキストファイルではありません</translation>
    </message>
    <message>
        <source>Scan file "%1" is not a text file: its first %2 KiB hold NUL bytes. It was loaded as any file is, and its points are hardly scan data.</source>
        <translation>スキャンファイル「%1」はテキストファイルではありません。先頭の %2 KiB に NUL バイトがあります。ほかのファイルと同じように読み込みましたが、その点はスキャンのデータとは考えにくいものです。</translation>
    </message>
    <message>
        <source>, </source>
        <translation>、</translation>
    </message>
    <message>
        <source> | </source>
        <translation> ｜ </translation>
    </message>
    <message>
        <source>X %1, Y %2</source>
        <translation>X %1、Y %2</translation>
    </message>
    <message>
        <source> | point %1: %2 / %3 = %4</source>
        <translation> | 点 %1: %2 / %3 = %4</translation>
    </message>
    <message>
        <source> | point %1: low Y %2, no pair</source>
        <translation> | 点 %1: 低 Y %2、対応する点なし</translation>
    </message>
    <message>
        <source>Paired by X</source>
        <translation>X で対応付け</translation>
    </message>
    <message>
        <source>Each low-energy Y is divided by the high-energy Y interpolated at its X, as marlovex-ratio --pair-by x does.</source>
        <translation>各低エネルギーの Y を、その X で補間した高エネルギーの Y で割っています（marlovex-ratio --pair-by x と同じ）。</translation>
    </message>
    <message>
        <source>Cannot pair by X: the high-energy scan's X is not finite and monotonic at index %1. The ratio, its maximum and the doubts are those of the points paired by index.</source>
        <translation>X で対応付けできません: 高エネルギースキャンの X が番号 %1 で有限でないか単調ではありません。比、その最大値、疑わしい点は番号で対応付けた点のものです。</translation>
    </message>
    <message>
        <source>Cannot pair by X: no low-energy point lies within the high-energy scan's X range. The ratio, its maximum and the doubts are those of the points paired by index.</source>
        <translation>X で対応付けできません: 高エネルギースキャンの X の範囲に低エネルギーの点がありません。比、その最大値、疑わしい点は番号で対応付けた点のものです。</translation>
    </message>
    <message>
        <source>Cannot pair by X: out of memory for the pairs. The ratio, its maximum and the doubts are those of the points paired by index.</source>
        <translation>X で対応付けできません: 点の組のためのメモリが足りません。比、その最大値、疑わしい点は番号で対応付けた点のものです。</translation>
    </message>
    <message>
        <source>No pair lies within the X range shown: the maximum is that of the whole scans.</source>
        <translation>表示中の X 範囲に点の組がありません: 最大値はスキャン全体のものです。</translation>
    </message>
    <message>
        <source>The maximum is searched among the pairs whose low-energy X lies from %1 to %2, the X range shown, as marlovex-ratio --x-range does.</source>
        <translation>最大値は、低エネルギーの X が表示中の範囲 %1 〜 %2 にある点の組から探しています（marlovex-ratio --x-range と同じ）。</translation>
    </message>
    <message>
        <source>Doubts: %1</source>
        <translation>疑問: %1</translation>
    </message>
    <message>
        <source>ratio %1 at point %2</source>
        <translation>点 %2 で比 %1</translation>
    </message>
    <message>
        <source>The largest ratio, %1, is at point %2: low-energy X %3, high-energy X %4. Edit &gt; Copy result copies them.</source>
        <translation>最大の比 %1 は点 %2 にあります。低エネルギーの X は %3、高エネルギーの X は %4 です。編集 &gt; 結果をコピー でコピーできます。</translation>
    </message>
    <message>
        <source>Paired by index, not by X</source>
        <translation>X ではなく番号で対応付け</translation>
    </message>
    <message>
        <source>Searched the whole scans</source>
        <translation>スキャン全体から探索</translation>
    </message>
    <message>
        <source>Searched X %1 to %2</source>
        <translation>X %1 〜 %2 から探索</translation>
    </message>
    <message>
        <source>the minimum denominator %1 (%2 of the high-energy Y range)</source>
        <translation>分母の下限 %1（高エネルギーの Y の範囲の %2）</translation>
    </message>
    <message>
        <source>the minimum denominator %1</source>
        <translation>分母の下限 %1</translation>
    </message>
    <message>
        <source>No pair above %1</source>
        <translation>%1 以上の組なし</translation>
    </message>
    <message>
        <source>Left out: %1 below %2</source>
        <translation>除外: %2 未満 %1 組</translation>
    </message>
    <message>
        <source>Pairs whose high-energy Y is below %1 in magnitude are left out of the maximum and the ratio curve, as marlovex-ratio --min-denominator %2 leaves them out: %3 of them.</source>
        <translation>高エネルギーの Y の絶対値が%1より小さい点の組 %3 組を、最大値と比の曲線から除いています（marlovex-ratio --min-denominator %2 と同じ）。</translation>
    </message>
    <message>
        <source>The high-energy Y of all %1 pairs is below %2 in magnitude: no pair is left to find a maximum among, and the labels keep the last one found.</source>
        <translation>%1 組すべての高エネルギーの Y の絶対値が%2より小さいため、最大値を探す点の組が残っていません。ラベルは最後に見つかった値のままです。</translation>
    </message>
    <message>
        <source>Cannot load %1 with the columns chosen</source>
        <translation>選んだ列では %1 を読み込めません</translation>
    </message>
    <message>
        <source>Cannot load scan file "%1" with the columns chosen: %2. The scans are as they were.</source>
        <translation>選んだ列ではスキャンファイル「%1」を読み込めません: %2。スキャンは元のままです。</translation>
    </message>
    <message>
        <source>%1 (and %2 more)</source>
        <translation>%1（ほか %2 件）</translation>
    </message>
    <message>
        <source>The low-energy scan was read again from %1: %2 points.</source>
        <translation>低エネルギースキャンを %1 から読み直しました: %2 点。</translation>
    </message>
    <message>
        <source>The high-energy scan was read again from %1: %2 points.</source>
        <translation>高エネルギースキャンを %1 から読み直しました: %2 点。</translation>
    </message>
    <message>
        <source>Reloaded %1</source>
        <translation>%1 を読み直しました</translation>
    </message>
    <message>
        <source>Not following %1: it shrank</source>
        <translation>%1 の追跡を終了: 短くなりました</translation>
    </message>
    <message>
        <source>"%1" is no longer followed: it is shorter than what was read of it. Reload scans reads it as it is now.</source>
        <translation>「%1」はもう追いません。読んだ部分より短くなりました。「スキャンを読み直す」で今の内容を読みます。</translation>
    </message>
    <message>
        <source>Not following %1: it was replaced</source>
        <translation>%1 の追跡を終了: 置き換えられました</translation>
    </message>
    <message>
        <source>"%1" is no longer followed: another file, or one rewritten, is under its name now. Reload scans reads it as it is now.</source>
        <translation>「%1」はもう追いません。その名前のファイルが別のもの、または書き直されたものになりました。「スキャンを読み直す」で今の内容を読みます。</translation>
    </message>
    <message>
        <source>Not following %1: it is gone</source>
        <translation>%1 の追跡を終了: ファイルがありません</translation>
    </message>
    <message>
        <source>"%1" is no longer followed: there is no file of that name any more. Its points stay.</source>
        <translation>「%1」はもう追いません。その名前のファイルがなくなりました。点はそのまま残ります。</translation>
    </message>
    <message>
        <source>Not following %1: error reading it</source>
        <translation>%1 の追跡を終了: 読み込みエラー</translation>
    </message>
    <message>
        <source>"%1" is no longer followed: %2.</source>
        <translation>「%1」はもう追いません: %2。</translation>
    </message>
    <message>
        <source>Not following %1: no room for its points</source>
        <translation>%1 の追跡を終了: 点が入りきりません</translation>
    </message>
    <message>
        <source>"%1" is no longer followed: what it gained does not fit the scan (%2). The points before stay.</source>
        <translation>「%1」はもう追いません。増えた分がスキャンに入りきりません（%2）。それまでの点は残ります。</translation>
    </message>
    <message>
        <source>Following growing files</source>
        <translation>増えるファイルを追跡中</translation>
    </message>
    <message>
        <source>Each loaded file that grows will have its new complete lines added to its scan (File &gt; Follow growing files).</source>
        <translation>読み込んだファイルが増えると、書き終えた新しい行をそのスキャンに加えます（ファイル &gt; 増えるファイルを追う）。</translation>
    </message>
    <message>
        <source>Following %1</source>
        <translation>%1 を追跡中</translation>
    </message>
    <message>
        <source>Each loaded file that grows has its new complete lines added to its scan (File &gt; Follow growing files): %1.</source>
        <translation>読み込んだファイルが増えると、書き終えた新しい行をそのスキャンに加えます（ファイル &gt; 増えるファイルを追う）: %1。</translation>
    </message>
    <message>
        <source>Low-energy X: %1</source>
        <translation>低エネルギーの X: %1</translation>
    </message>
    <message>
        <source>Low-energy Y: %1</source>
        <translation>低エネルギーの Y: %1</translation>
    </message>
    <message>
        <source>High-energy X: %1</source>
        <translation>高エネルギーの X: %1</translation>
    </message>
    <message>
        <source>High-energy Y: %1</source>
        <translation>高エネルギーの Y: %1</translation>
    </message>
    <message>
        <source>The low-energy scan's X is read as %1.</source>
        <translation>低エネルギースキャンの X を %1 として読みます。</translation>
    </message>
    <message>
        <source>The low-energy scan's Y is read as %1.</source>
        <translation>低エネルギースキャンの Y を %1 として読みます。</translation>
    </message>
    <message>
        <source>The high-energy scan's X is read as %1.</source>
        <translation>高エネルギースキャンの X を %1 として読みます。</translation>
    </message>
    <message>
        <source>The high-energy scan's Y is read as %1.</source>
        <translation>高エネルギースキャンの Y を %1 として読みます。</translation>
    </message>
</context>
</TS>
