// Another program listens on the window's port before the program starts, over 127.0.0.1,
// over ::1 (where the web view tries "localhost" first) or over both. Its page would sit at
// the client's origin, beside the stored session and the offline data: the window asks it
// for nothing and says why it cannot start.
import { createServer, type Server } from "node:net";
import { describe, expect, it } from "vitest";
import { canRunWindowTests, DESKTOP_PORT, openDesktopWindow, useVirtualDisplay } from "./support/desktop-window";

const TAKEN =
  `Portul ${DESKTOP_PORT} este deja folosit: poate LOM este deja deschis, sau alt program folosește portul. ` +
  "Închide fereastra LOM deschisă sau programul care folosește portul și pornește LOM din nou.";

/** A listener of another program on the port; it logs every connection and every byte asked of it. */
async function otherProgram(host: string): Promise<{ log: string[]; close: () => Promise<void> }> {
  const log: string[] = [];
  const server: Server = createServer((socket) => {
    log.push(`connection from ${socket.remoteAddress}`);
    socket.on("data", (data) => log.push(data.toString("latin1").split("\r\n")[0]));
    socket.end("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 21\r\n\r\n<h1>alt program</h1>\n");
  });
  await new Promise<void>((resolve, reject) => {
    server.once("error", reject);
    server.listen({ port: DESKTOP_PORT, host, ipv6Only: host.includes(":"), exclusive: true }, resolve);
  });
  return { log, close: () => new Promise((resolve) => server.close(() => resolve())) };
}

describe.skipIf(!canRunWindowTests)("the desktop window when another program holds its port", () => {
  const display = useVirtualDisplay();

  it.each([
    ["on 127.0.0.1", ["127.0.0.1"]],
    ["on [::1]", ["::1"]],
    ["on both", ["127.0.0.1", "::1"]],
  ])("shows why it cannot start and asks the other program for nothing: %s", async (_label, hosts) => {
    const others = await Promise.all(hosts.map(otherProgram));
    try {
      const win = await openDesktopWindow(display.name, { portTaken: true });
      try {
        await win.byText(TAKEN);
        await win.byRole("heading", "LOM nu poate porni");
        expect(await win.driver.getCurrentUrl()).toBe("about:blank");
        for (const other of others) expect(other.log).toEqual([]);
      } finally {
        await win.close();
      }
    } finally {
      await Promise.all(others.map((other) => other.close()));
    }
  });

  // No single-instance guard: a second LOM finds the port taken by the first, and says so in
  // words that fit that case too, while the first goes on serving its window.
  it("shows a second LOM why it cannot start, and leaves the first one as it was", async () => {
    const first = await openDesktopWindow(display.name);
    try {
      await first.byLabel("Email sau telefon");
      const second = await openDesktopWindow(display.name, { portTaken: true });
      try {
        await second.byText(TAKEN);
        expect(await second.driver.getCurrentUrl()).toBe("about:blank");
        expect(second.output()).toContain("lom: the local server cannot listen on 127.0.0.1:1430");
      } finally {
        await second.close();
      }
      await first.driver.navigate().refresh();
      await first.byLabel("Email sau telefon");
      expect(new URL(await first.driver.getCurrentUrl()).origin).toBe(`http://localhost:${DESKTOP_PORT}`);
    } finally {
      await first.close();
    }
  });
});
