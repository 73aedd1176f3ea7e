// The whole job of marlovex-ratio as polars and DuckDB do it on all cores, for scripts/bench-peers:
// read LOW (X column 0, Y column 1) and HIGH (X 0, Y 2) from TAB-separated files without a header,
// divide Y by Y index by index with the ratio's floor of 1e-10 on the denominator, and find the
// index of the largest ratio with both X there. Prints the index and the seconds the job took.
//   node job.mjs polars|duckdb LOW HIGH
const [engine, low, high] = process.argv.slice(2);
const floor = 1e-10;

async function polars() {
    const pl = (await import('nodejs-polars')).default;
    const start = performance.now();
    const read = (path) => pl.readCSV(path, { sep: '\t', hasHeader: false });
    const a = read(low);
    const b = read(high);
    const names = [a.columns, b.columns];
    const frame = pl.DataFrame({ lowX: a.getColumn(names[0][0]), lowY: a.getColumn(names[0][1]),
                                 highX: b.getColumn(names[1][0]), highY: b.getColumn(names[1][2]) });
    const ratio = frame.select(pl.col('lowY').div(pl.when(pl.col('highY').abs().lt(floor)).then(pl.lit(floor))
                                                      .otherwise(pl.col('highY'))).alias('r')).getColumn('r');
    const index = ratio.argMax();
    const lowX = frame.getColumn('lowX').get(index);
    const highX = frame.getColumn('highX').get(index);
    return [index, lowX, highX, (performance.now() - start) / 1000];
}

async function duckdb() {
    const { DuckDBInstance } = await import('@duckdb/node-api');
    const start = performance.now();
    const instance = await DuckDBInstance.create(':memory:');
    const connection = await instance.connect();
    const table = (name, path) => connection.run(
        `CREATE TABLE ${name} AS SELECT * FROM read_csv('${path}', delim = '\t', header = false, ` +
        `columns = {'x': 'DOUBLE', 'y1': 'DOUBLE', 'y2': 'DOUBLE'})`);
    await table('low', low);
    await table('high', high);
    const result = await connection.runAndReadAll(
        `SELECT arg_max(i, r), arg_max(lx, r), arg_max(hx, r) FROM (SELECT row_number() OVER () - 1 AS i, ` +
        `low.x AS lx, high.x AS hx, low.y1 / (CASE WHEN abs(high.y2) < ${floor} THEN ${floor} ELSE high.y2 END) AS r ` +
        `FROM low POSITIONAL JOIN high)`);
    const [index, lowX, highX] = result.getRows()[0];
    return [Number(index), lowX, highX, (performance.now() - start) / 1000];
}

const [index, lowX, highX, seconds] = await (engine === 'polars' ? polars() : duckdb());
console.log(`${index} ${lowX} ${highX} ${seconds.toFixed(6)}`);
