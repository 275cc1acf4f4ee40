// User steps timed inside the page, in the program's window (WebKitGTK through WebDriver)
// and in Chromium, over the same local client and stand-in service. Runs alternate
// between the clients so that the machine's load falls on both alike.
import { describe, inject, it } from "vitest";
import type { Page } from "playwright-core";
import type { WebElement } from "selenium-webdriver";
import { openBrowser, type BrowserSession } from "../../e2e/support/chromium";
import { canRunWindowTests, openDesktopWindow, useVirtualDisplay, type DesktopWindow } from "../../e2e/support/desktop-window";
import { DEMO_OWNER } from "../../e2e/support/session";
import { OPEN_SECTION_SCRIPT, PROBE_SCRIPT, SETTLE_SCRIPT, TARGET_SCRIPT } from "./probe";
import { BARE_STEP, BLUR_STEP, OVERLAY_STEP, SCREEN_STEP, SIGN_IN_STEP, STEPS, type Step, type Target } from "./steps";

const baseUrl = inject("baseUrl");
const standinUrl = inject("standinUrl");
const RUNS = Number(process.env.BENCH_RUNS ?? 5);
const GOAL = 1.5;
const WAIT_MS = 30_000;

interface Resource { name: string; kind: string; start: number; end: number }
interface Measure { name: string; start: number; end: number }
interface Report { ms: number | null; inDomMs: number | null; longestFrameGap: number; frames: number; longestTask: number; resources: Resource[]; measures: Measure[] }

interface Client {
  run<T>(script: string, ...args: unknown[]): Promise<T>;
  fill(label: string, value: string): Promise<void>;
  click(target: Target): Promise<void>;
  probe(): Promise<Report>;
  settle(): Promise<void>;
  close(): Promise<void>;
}

async function poll<T>(probe: () => Promise<T | null | false>, what: string): Promise<T> {
  const deadline = Date.now() + WAIT_MS;
  for (;;) {
    const value = await probe().catch(() => null);
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await new Promise((r) => setTimeout(r, 50));
  }
}

const AWAIT_PROBE = `
const timeout = new Promise((resolve) => setTimeout(resolve, ${WAIT_MS - 10_000}));
await Promise.race([window.__benchProbe.done, timeout]);
return window.__benchProbe.report();`;

function windowClient(win: DesktopWindow): Client {
  return {
    run: (script, ...args) => win.driver.executeScript(script, ...args),
    fill: async (label, value) => (await win.byLabel(label)).sendKeys(value),
    click: async (target) => {
      const element = await poll(() => win.driver.executeScript<WebElement | null>(TARGET_SCRIPT, target.selector, target.text, target.scope), `${target.selector} ${target.text ?? ""}`);
      await win.click(element);
    },
    probe: () => win.run<Report>(AWAIT_PROBE),
    settle: () => win.run<void>(SETTLE_SCRIPT),
    close: () => win.close(),
  };
}

function chromiumClient(session: BrowserSession): Client {
  const page: Page = session.page;
  const call = ([script, args]: [string, unknown[]]) => new Function(script).apply(null, args);
  return {
    run: (script, ...args) => page.evaluate(call, [script, args] as [string, unknown[]]) as never,
    fill: (label, value) => page.getByLabel(label, { exact: true }).fill(value),
    click: async (target) => {
      const handle = await page.waitForFunction(call, [TARGET_SCRIPT, [target.selector, target.text, target.scope]] as [string, unknown[]], { timeout: WAIT_MS, polling: 50 });
      await handle.asElement()!.click();
    },
    probe: () => page.evaluate(`(async () => { ${AWAIT_PROBE} })()`) as Promise<Report>,
    settle: () => page.evaluate(`(async () => { ${SETTLE_SCRIPT} })()`) as Promise<void>,
    close: () => session.close(),
  };
}

async function walk(client: Client, step: Step, byName: Map<string, Step>, results: Map<string, Report[]>): Promise<void> {
  if (step.after) await walk(client, byName.get(step.after)!, byName, new Map());
  if (step.load) {
    await client.run(`location.assign(arguments[0]); return true;`, step.load);
    await poll(() => client.run<boolean>(`return location.pathname.replace(/\\/+$/, "") === arguments[0] && document.readyState === "complete";`, step.load), `${step.load} to load`);
    if (step.load === "/dashboard") await poll(() => client.run<boolean>(`return (${byName.get(SIGN_IN_STEP)!.shows})();`), "the dashboard's figures");
  }
  if (step.setup) await client.run(step.setup[0], step.setup[1]);
  if (step.section) await poll(() => client.run<boolean>(OPEN_SECTION_SCRIPT, step.section), `the menu section ${step.section}`);
  // Found (and so hydrated) before the timer starts, on a settled page.
  await poll(() => client.run(TARGET_SCRIPT, step.target.selector, step.target.text, step.target.scope), step.target.selector);
  await client.settle();
  await client.run(PROBE_SCRIPT, step.shows);
  await client.click(step.target);
  const report = await client.probe();
  if (report.ms === null) throw new Error(`${step.name}: the page never showed it (${JSON.stringify({ ...report, resources: report.resources.length })})`);
  results.get(step.name)?.push(report);
}

async function walkAll(client: Client, results: Map<string, Report[]>): Promise<void> {
  const byName = new Map(STEPS.map((s) => [s.name, s]));
  // Typed into the hydrated form only, or the typing is lost.
  const signIn = byName.get(SIGN_IN_STEP)!.target;
  await poll(() => client.run(TARGET_SCRIPT, signIn.selector, signIn.text, signIn.scope), "the sign-in form");
  await client.fill("Email sau telefon", DEMO_OWNER.email);
  await client.fill("Parolă", DEMO_OWNER.password);
  if (process.env.BENCH_CSS) {
    await client.run(`const s = document.createElement("style"); s.textContent = arguments[0]; document.head.append(s); return true;`, process.env.BENCH_CSS);
  }
  for (const step of STEPS.filter((s) => !s.fresh)) await walk(client, step, byName, results);
}

async function walkFresh(client: Client, results: Map<string, Report[]>): Promise<void> {
  const byName = new Map(STEPS.map((s) => [s.name, s]));
  const signIn = byName.get(SIGN_IN_STEP)!.target;
  await poll(() => client.run(TARGET_SCRIPT, signIn.selector, signIn.text, signIn.scope), "the sign-in form");
  for (const step of STEPS.filter((s) => s.fresh)) await walk(client, step, byName, results);
}

const median = (values: number[]) => {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};
const ms = (n: number) => `${Math.round(n)}`;

function medianRun(reports: Report[]): Report {
  const m = median(reports.map((r) => r.ms!));
  return reports.reduce((best, r) => (Math.abs(r.ms! - m) < Math.abs(best.ms! - m) ? r : best));
}

function whereTimeGoes(label: string, report: Report): string[] {
  const lines = [`  ${label}: ${ms(report.ms!)} ms; in the document at ${ms(report.inDomMs ?? report.ms!)} ms, drawn at ${ms(report.ms!)} ms; ${report.frames} frames, longest gap between frames (from the pointer-down) ${ms(report.longestFrameGap)} ms, longest busy main thread ${ms(report.longestTask)} ms`];
  const scripts = report.resources.filter((r) => /\.js(\?|$)/.test(r.name));
  if (scripts.length) {
    lines.push(`    script chunks fetched: ${scripts.length}, ${ms(Math.min(...scripts.map((r) => r.start)))}-${ms(Math.max(...scripts.map((r) => r.end)))} ms`);
    if (process.env.BENCH_VERBOSE) for (const r of scripts) lines.push(`    script  ${ms(r.start).padStart(5)}-${ms(r.end).padEnd(5)} ms  ${new URL(r.name).pathname}`);
  }
  for (const r of report.resources.filter((r) => !/\.js(\?|$)/.test(r.name))) {
    lines.push(`    request ${ms(r.start).padStart(5)}-${ms(r.end).padEnd(5)} ms  ${new URL(r.name).pathname}${new URL(r.name).search}`);
  }
  for (const m of report.measures) lines.push(`    measure ${ms(m.start).padStart(5)}-${ms(m.end).padEnd(5)} ms  ${m.name}`);
  return lines;
}

describe.skipIf(!standinUrl || !canRunWindowTests)("user steps: the program's window against Chromium", () => {
  const display = useVirtualDisplay();

  it(`walks every step ${RUNS} times in each`, async () => {
    const variants: { label: string; open: () => Promise<Client> }[] = [
      { label: "window", open: async () => windowClient(await openDesktopWindow(display.name)) },
      {
        label: "Chromium",
        open: async () => {
          const session = await openBrowser({ width: 1400, height: 900 });
          await session.page.goto(`${baseUrl}/login`);
          return chromiumClient(session);
        },
      },
    ];
    if (process.env.BENCH_NO_COMPOSITING) {
      variants.push({
        label: "window, compositing off",
        open: async () => windowClient(await openDesktopWindow(display.name, { env: { WEBKIT_DISABLE_COMPOSITING_MODE: "1" } })),
      });
    }
    // Another window with more environment, e.g. BENCH_WINDOW_ENV="WEBKIT_SKIA_ENABLE_CPU_RENDERING=1".
    const extra = process.env.BENCH_WINDOW_ENV;
    if (extra) {
      const env = Object.fromEntries(extra.split(/\s+/).filter(Boolean).map((pair) => [pair.split("=")[0], pair.split("=").slice(1).join("=")]));
      variants.push({ label: `window, ${extra}`, open: async () => windowClient(await openDesktopWindow(display.name, { env })) });
    }
    const results = new Map(variants.map((v) => [v.label, new Map(STEPS.map((s) => [s.name, [] as Report[]]))]));
    for (let run = 0; run < RUNS; run++) {
      for (const variant of variants) {
        await fetch(`${standinUrl}/__reset`, { method: "POST" });
        for (const walker of [walkAll, walkFresh]) {
          const client = await variant.open();
          try {
            await walker(client, results.get(variant.label)!);
          } finally {
            await client.close();
          }
        }
      }
    }

    const win = results.get("window")!;
    const chromium = results.get("Chromium")!;
    const lines = [`user steps, in-page time from pointer-down to the frame that shows it, median of ${RUNS} runs (ms; the runs in brackets)`];
    let worst: { step: string; ratio: number } | null = null;
    for (const step of STEPS) {
      const row = [step.name.padEnd(52)];
      for (const v of variants) {
        const values = results.get(v.label)!.get(step.name)!.map((r) => r.ms!);
        row.push(`${v.label} ${ms(median(values))} [${values.map(ms).join(", ")}]`);
      }
      const ratio = median(win.get(step.name)!.map((r) => r.ms!)) / median(chromium.get(step.name)!.map((r) => r.ms!));
      row.push(`ratio ${ratio.toFixed(2)}${ratio <= GOAL ? "" : ` (over ${GOAL})`}`);
      lines.push(row.join("  "));
      if (![BARE_STEP, BLUR_STEP, OVERLAY_STEP, SCREEN_STEP].includes(step.name) && (!worst || ratio > worst.ratio)) worst = { step: step.name, ratio };
    }
    if (process.env.BENCH_VERBOSE) {
      for (const step of STEPS) {
        lines.push(`${step.name}:`);
        for (const v of variants) lines.push(...whereTimeGoes(v.label, medianRun(results.get(v.label)!.get(step.name)!)));
      }
    }
    if (worst) {
      lines.push(`where the time of "${worst.step}" goes (the median run; times from the pointer-down):`);
      for (const v of variants) lines.push(...whereTimeGoes(v.label, medianRun(results.get(v.label)!.get(worst.step)!)));
    }
    lines.push("(the machine may be shared: the clients' runs alternate so that load falls on both alike)");
    console.log(lines.join("\n"));
  });
});
