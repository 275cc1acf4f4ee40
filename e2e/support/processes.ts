import { spawn, type ChildProcess } from "node:child_process";
import { createConnection, type NetConnectOpts } from "node:net";

export interface RunningProcess {
  name: string;
  child: ChildProcess;
  output: () => string;
  stop: () => Promise<void>;
}

/** Starts a program in its own process group, so stopping it also stops what it started. */
export function startProcess(name: string, command: string, args: string[], options: { cwd?: string; env?: NodeJS.ProcessEnv } = {}): RunningProcess {
  const child = spawn(command, args, {
    cwd: options.cwd,
    env: options.env ?? process.env,
    stdio: ["ignore", "pipe", "pipe"],
    detached: true,
  });
  let log = "";
  const keep = (chunk: Buffer) => {
    log = (log + chunk.toString()).slice(-20_000);
  };
  child.stdout?.on("data", keep);
  child.stderr?.on("data", keep);
  const exited = new Promise<void>((resolve) => child.once("exit", () => resolve()));
  const stop = async () => {
    if (child.exitCode !== null || child.signalCode !== null || child.pid === undefined) return;
    try {
      process.kill(-child.pid, "SIGTERM");
    } catch {
      return;
    }
    const timer = setTimeout(() => {
      try {
        process.kill(-child.pid!, "SIGKILL");
      } catch {
        // Already gone.
      }
    }, 5_000);
    await exited;
    clearTimeout(timer);
  };
  return { name, child, output: () => log, stop };
}

/** Resolves once the process prints a line containing `marker`; fails when it exits first or the time runs out. */
export function waitForOutput(proc: RunningProcess, marker: string, timeoutMs = 60_000): Promise<void> {
  return new Promise((resolve, reject) => {
    const check = () => {
      if (proc.output().includes(marker)) finish();
    };
    const finish = (error?: Error) => {
      clearTimeout(timer);
      proc.child.stdout?.off("data", check);
      proc.child.stderr?.off("data", check);
      proc.child.off("exit", onExit);
      if (error) reject(error);
      else resolve();
    };
    const onExit = (code: number | null) => finish(new Error(`${proc.name} ended (code ${code}) before it was ready:\n${proc.output()}`));
    const timer = setTimeout(() => finish(new Error(`${proc.name} was not ready within ${timeoutMs} ms:\n${proc.output()}`)), timeoutMs);
    proc.child.stdout?.on("data", check);
    proc.child.stderr?.on("data", check);
    proc.child.once("exit", onExit);
    check();
  });
}

export function isPortOpen(port: number, host = "127.0.0.1"): Promise<boolean> {
  return acceptsConnections({ port, host });
}

/** Whether something accepts a connection there now (a TCP port or a unix socket's path). */
export function acceptsConnections(target: NetConnectOpts): Promise<boolean> {
  return new Promise((resolve) => {
    const socket = createConnection(target);
    socket.once("connect", () => {
      socket.destroy();
      resolve(true);
    });
    socket.once("error", () => resolve(false));
  });
}

/** Polls until something accepts connections on the port. */
export async function waitForPort(port: number, proc: RunningProcess, timeoutMs = 30_000): Promise<void> {
  const deadline = Date.now() + timeoutMs;
  while (Date.now() < deadline) {
    if (proc.child.exitCode !== null) throw new Error(`${proc.name} ended (code ${proc.child.exitCode}):\n${proc.output()}`);
    if (await isPortOpen(port)) return;
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error(`${proc.name} did not accept connections on port ${port} within ${timeoutMs} ms:\n${proc.output()}`);
}
