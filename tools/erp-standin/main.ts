import { createStandin } from "./server";

const port = Number(process.env.STANDIN_PORT ?? 8000);
const host = "127.0.0.1";
const { server } = createStandin();

server.on("error", (err) => {
  console.error(`stand-in ERP service could not start on ${host}:${port}: ${err.message}`);
  process.exit(1);
});

server.listen(port, host, () => {
  console.log(`stand-in ERP service listening on http://${host}:${port}/api`);
});

for (const signal of ["SIGINT", "SIGTERM"] as const) {
  process.on(signal, () => server.close(() => process.exit(0)));
}
