import { existsSync } from "node:fs";
import { resolve } from "node:path";
import { isPortOpen, startProcess, waitForOutput, waitForPort, type RunningProcess } from "./processes";

export const REPO_ROOT = resolve(import.meta.dirname, "../..");
export const LOCAL_SERVER_PORT = 14301;
export const STANDIN_PORT = 8000;
export const BASE_URL = `http://localhost:${LOCAL_SERVER_PORT}`;

/** The program's own local server without a window; LOM_LOCAL_SERVER_BIN overrides where it is. */
export function localServerBinary(): string {
  const candidates = [
    process.env.LOM_LOCAL_SERVER_BIN,
    resolve(REPO_ROOT, "build/desktop/desktop/tools/lom-local-server"),
    resolve(REPO_ROOT, "build/desktop/tools/lom-local-server"),
  ].filter((p): p is string => Boolean(p));
  const found = candidates.find((p) => existsSync(p));
  if (!found) {
    throw new Error(`lom-local-server not found (looked at ${candidates.join(", ")}); build it or set LOM_LOCAL_SERVER_BIN`);
  }
  return found;
}

export async function startLocalServer(port = LOCAL_SERVER_PORT): Promise<RunningProcess> {
  if (await isPortOpen(port)) throw new Error(`port ${port} is already in use; the browser tests need it for the local server`);
  const proc = startProcess("lom-local-server", localServerBinary(), [String(port)], { cwd: REPO_ROOT });
  await waitForPort(port, proc);
  return proc;
}

export const STANDIN_ENTRY = resolve(REPO_ROOT, "tools/erp-standin/main.ts");

export function standinAvailable(): boolean {
  return existsSync(STANDIN_ENTRY);
}

/** The stand-in ERP service on 127.0.0.1:8000 (where a page on localhost finds its API). */
export async function startStandin(): Promise<RunningProcess> {
  if (await isPortOpen(STANDIN_PORT)) throw new Error(`port ${STANDIN_PORT} is already in use; the browser tests need it for the stand-in ERP service`);
  const tsx = resolve(REPO_ROOT, "node_modules/.bin/tsx");
  const proc = startProcess("stand-in ERP service", tsx, [STANDIN_ENTRY], {
    cwd: REPO_ROOT,
    env: { ...process.env, STANDIN_PORT: String(STANDIN_PORT) },
  });
  await waitForOutput(proc, "listening");
  return proc;
}
