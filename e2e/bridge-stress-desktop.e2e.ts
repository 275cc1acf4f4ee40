// The bridge under many calls at once: the program built as a release is, over a page that keeps
// about 80 calls of every kind a page makes in flight every 250 ms and reloads or changes pages
// (in-app and whole) in the middle of them. No WebDriver: the page tells this test what it saw,
// and the program's process is watched from outside.
//   LOM_BRIDGE_STRESS_SECONDS=180   the long run, by hand (the default is the short one)
//   LOM_BRIDGE_STRESS_BIN=…         another build of the stress program (under AddressSanitizer)
import { existsSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { createServer, type Server } from "node:http";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { describe, expect, it } from "vitest";
import { DESKTOP_PORT, isRunning, programEnv, useVirtualDisplay } from "./support/desktop-window";
import { isPortOpen, startProcess } from "./support/processes";
import { REPO_ROOT } from "./support/servers";

const STRESS_PROGRAM = process.env.LOM_BRIDGE_STRESS_BIN ?? resolve(REPO_ROOT, "build/desktop-release/tests/bridge_stress/lom-bridge-stress");
const SECONDS = Number(process.env.LOM_BRIDGE_STRESS_SECONDS ?? 75);
// The page's beacons go here (see desktop/tests/bridge_stress/pages/start/stress.js).
const REPORT_PORT = 1431;
// The UI process's memory is first read once the page has been reloaded and changed a few times.
const WARM_MS = 20_000;
// How much the UI process's resident memory may grow from then to the end of the run (about
// 2 MB in 75 s and in 180 s here). Under AddressSanitizer freed memory is held back in its
// quarantine, so there it is not measured.
const RSS_GROWTH_LIMIT_KB = 32 * 1024;

interface Report {
  load: string;
  href: string;
  noBridge?: boolean;
  rounds: number;
  made: number;
  answered: number;
  waiting: number;
  overdue: number;
  oldest: number;
  wrong: number;
  wrongSamples: unknown[];
  final: boolean;
}

function residentKb(pid: number): number {
  const match = /^VmRSS:\s+(\d+) kB$/m.exec(readFileSync(`/proc/${pid}/status`, "utf8"));
  if (!match) throw new Error(`no VmRSS for ${pid}`);
  return Number(match[1]);
}

function underAddressSanitizer(pid: number): boolean {
  return readFileSync(`/proc/${pid}/maps`, "utf8").includes("libasan");
}

function listen(server: Server, port: number): Promise<void> {
  return new Promise((done, fail) => {
    server.once("error", fail);
    server.listen(port, "127.0.0.1", () => done());
  });
}

describe.skipIf(!existsSync(STRESS_PROGRAM) || !existsSync("/usr/bin/Xvfb"))("the bridge under many calls in flight", () => {
  const display = useVirtualDisplay();

  it(`answers every call of a page that stays, lands none in another page and stays up for ${SECONDS} s`, { timeout: SECONDS * 1000 + 120_000 }, async () => {
    if (await isPortOpen(DESKTOP_PORT)) throw new Error(`port ${DESKTOP_PORT} is in use; the program needs it`);
    const loads = new Map<string, Report>();
    const faults: string[] = [];
    let lastReportAt = 0;
    const server = createServer((request, response) => {
      let body = "";
      request.on("data", (chunk: Buffer) => (body += chunk.toString()));
      request.on("end", () => {
        response.writeHead(204, { "Access-Control-Allow-Origin": "*" }).end();
        let report: Report;
        try {
          report = JSON.parse(body) as Report;
        } catch {
          faults.push(`a report that is no JSON: ${body.slice(0, 200)}`);
          return;
        }
        lastReportAt = Date.now();
        if (report.noBridge) faults.push(`no bridge on ${report.href}`);
        if (report.wrong > 0) faults.push(`${report.wrong} answers that were not their calls' on ${report.href}: ${JSON.stringify(report.wrongSamples)}`);
        if (report.overdue > 0) faults.push(`${report.overdue} calls unanswered for 8 rounds (the oldest for ${report.oldest} ms) on ${report.href}, which still shows`);
        loads.set(report.load, report);
      });
    });
    await listen(server, REPORT_PORT);
    const home = mkdtempSync(join(tmpdir(), "lom-stress-"));
    const program = startProcess("lom-bridge-stress", STRESS_PROGRAM, [], { cwd: home, env: programEnv(home, display.name, {}) });
    const pid = program.child.pid!;
    const alive = () => {
      if (!isRunning(pid) || program.child.exitCode !== null || program.child.signalCode !== null) {
        throw new Error(`the program ended (${program.child.signalCode ?? program.child.exitCode}) after ${loads.size} page loads:\n${program.output()}`);
      }
    };
    const until = async (done: () => boolean, what: string, timeoutMs: number) => {
      const deadline = Date.now() + timeoutMs;
      while (!done()) {
        alive();
        if (Date.now() > deadline) throw new Error(`timed out after ${timeoutMs} ms waiting for ${what}\n${program.output()}`);
        await new Promise((wait) => setTimeout(wait, 250));
      }
    };
    try {
      await until(() => loads.size > 0, "the stress page's first report", 60_000);
      const startedAt = Date.now();
      await until(() => Date.now() - startedAt >= WARM_MS, "the first page changes", WARM_MS + 10_000);
      const warmKb = residentKb(pid);
      await until(() => Date.now() - startedAt >= SECONDS * 1000, `${SECONDS} s of calls`, SECONDS * 1000 + 10_000);
      alive();
      const endKb = residentKb(pid);
      const reports = [...loads.values()];
      const made = reports.reduce((sum, r) => sum + r.made, 0);
      const answered = reports.reduce((sum, r) => sum + r.answered, 0);
      console.log(
        `bridge stress: ${SECONDS} s, ${loads.size} page loads, ${made} calls, ${answered} answered; ` +
          `UI process VmRSS ${warmKb} kB after ${WARM_MS / 1000} s, ${endKb} kB at the end`,
      );
      expect(faults).toEqual([]);
      // The page still works at the end, and it went through its reloads and page changes.
      expect(Date.now() - lastReportAt).toBeLessThan(10_000);
      expect(loads.size).toBeGreaterThanOrEqual(Math.floor(SECONDS / 15));
      // Only calls in flight when their page went stay unanswered.
      expect(answered).toBeGreaterThan(made * 0.8);
      if (!underAddressSanitizer(pid)) expect(endKb - warmKb).toBeLessThanOrEqual(RSS_GROWTH_LIMIT_KB);
    } finally {
      await program.stop();
      await new Promise((done) => server.close(() => done(undefined)));
      rmSync(home, { recursive: true, force: true });
    }
  });
});
