// The IPv6 loopback switched off when the program starts and on again while it runs (an
// administrator, a VPN's leak guard): another local process then tries to listen on [::1]:1430,
// where the web view asks first for "localhost". It must never get a request of the window, and
// the window must never show a page of its: the program holds [::1]:1430 from the start.
// The test switches the address in its own network namespace only (`unshare -n`, as root).
import { execFileSync } from "node:child_process";
import { readFileSync, writeFileSync } from "node:fs";
import { createServer, type Server } from "node:net";
import { afterAll, describe, expect, inject, it } from "vitest";
import { canRunWindowTests, DESKTOP_PORT, openDesktopWindow, signInToWindow, useVirtualDisplay } from "./support/desktop-window";
import { DEMO_OWNER } from "./support/session";

const standinUrl = inject("standinUrl");

const IPV6_KNOB = "/proc/sys/net/ipv6/conf/lo/disable_ipv6";

/**
 * Only in a network namespace of the test's own (`unshare -n`), whose only interface is the
 * loopback, as it never is on the machine itself: the machine's loopback is never touched.
 */
function ownNetworkNamespace(): boolean {
  try {
    const interfaces = readFileSync("/proc/self/net/dev", "utf8").split("\n").slice(2).map((line) => line.trim()).filter(Boolean);
    return interfaces.length === 1 && interfaces[0].startsWith("lo:");
  } catch {
    return false;
  }
}

function setIpv6Loopback(on: boolean): void {
  writeFileSync(IPV6_KNOB, on ? "0" : "1");
}

const canSwitch = (() => {
  if (!ownNetworkNamespace()) return false;
  try {
    setIpv6Loopback(true);
    return true;
  } catch {
    return false;
  }
})();

const hasIpv6Loopback = () => execFileSync("ip", ["-6", "addr", "show", "dev", "lo"], { encoding: "utf8" }).includes("::1/128");

/** Pages of the signed-in client, each with the link prefetches of its menu. */
const WALK = ["/facturi", "/clienti", "/produse-servicii", "/oferte", "/contracte", "/plati", "/cheltuieli", "/setari", "/proiecte", "/dashboard"];

interface Squatter {
  layout: string;
  listening: boolean;
  error: string;
  log: string[];
  close: () => Promise<void>;
}

/** Another process's listener on the port over IPv6, in one of the layouts a squatter would try. */
async function squat(layout: string, host: string, ipv6Only: boolean): Promise<Squatter> {
  const log: string[] = [];
  const server: Server = createServer((socket) => {
    log.push(`connection from ${socket.remoteAddress}`);
    socket.on("data", (data) => log.push(data.toString("latin1").split("\r\n")[0]));
    socket.end("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 21\r\n\r\n<h1>alt program</h1>\n");
  });
  const error = await new Promise<string>((resolve) => {
    server.once("error", (failure: NodeJS.ErrnoException) => resolve(failure.code ?? String(failure)));
    server.listen({ port: DESKTOP_PORT, host, ipv6Only, exclusive: true }, () => resolve(""));
  });
  return {
    layout,
    listening: error === "",
    error,
    log,
    close: () => new Promise((resolve) => (server.listening ? server.close(() => resolve()) : resolve())),
  };
}

describe.skipIf(!standinUrl || !canRunWindowTests || !canSwitch)("the window when ::1 comes back while the program runs", () => {
  const display = useVirtualDisplay();
  afterAll(() => setIpv6Loopback(true));

  it("holds [::1]:1430 once the address is back: another listener gets no request of a walk of 10 pages", { timeout: 240_000 }, async () => {
    await fetch(`${standinUrl}/__reset`, { method: "POST" });
    // Off only once the driver listens (it needs ::1 to start), before the program starts.
    const win = await openDesktopWindow(display.name, {
      beforeStart: () => {
        setIpv6Loopback(false);
        expect(hasIpv6Loopback()).toBe(false);
      },
    });
    const squatters: Squatter[] = [];
    try {
      await signInToWindow(win, DEMO_OWNER);
      setIpv6Loopback(true);
      expect(hasIpv6Loopback()).toBe(true);
      squatters.push(await squat("[::1] v6-only", "::1", true), await squat("[::] v6-only", "::", true), await squat("[::] dual-stack", "::", false));

      // The program holds ::1: nobody else may listen there, and ::1 answers the program's own page.
      for (const squatter of squatters) expect({ layout: squatter.layout, error: squatter.error }).toEqual({ layout: squatter.layout, error: "EADDRINUSE" });
      const overIpv6 = await fetch(`http://[::1]:${DESKTOP_PORT}/start`);
      expect(overIpv6.status).toBe(200);
      expect(await overIpv6.text()).toContain("/_next/static/");

      for (const path of WALK) {
        await win.driver.get(`http://localhost:${DESKTOP_PORT}${path}`);
        // The program's own page (the signed-in client's menu), never another one.
        await win.byRole("button", "Meniul utilizatorului");
        expect(new URL(await win.driver.getCurrentUrl()).origin).toBe(`http://localhost:${DESKTOP_PORT}`);
        expect(await win.run<string>(`return document.body.innerText;`)).not.toContain("alt program");
      }
      for (const squatter of squatters) expect({ layout: squatter.layout, log: squatter.log }).toEqual({ layout: squatter.layout, log: [] });
    } finally {
      await Promise.all(squatters.map((squatter) => squatter.close()));
      await win.close();
    }
  });
});
