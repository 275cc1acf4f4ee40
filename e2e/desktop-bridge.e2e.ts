// The client's page inside the real window calls the shell and the native commands over
// the bridge: a granted shell command, and keep-awake against a mock of logind on a
// private bus that stands in for the system bus.
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { describe, expect, it } from "vitest";
import { canRunWindowTests, openDesktopWindow, useVirtualDisplay } from "./support/desktop-window";
import { canMockLogind, useMockLogind } from "./support/logind-mock";
import { REPO_ROOT } from "./support/servers";

describe.skipIf(!canRunWindowTests || !canMockLogind)("the bridge inside the desktop window", () => {
  const display = useVirtualDisplay();
  const logind = useMockLogind();
  const inhibitors = () => logind.inhibitors();

  it("answers a granted shell command and holds keep-awake with logind until the page lets go", async () => {
    const version = (JSON.parse(readFileSync(join(REPO_ROOT, "package.json"), "utf8")) as { version: string }).version;
    const win = await openDesktopWindow(display.name, { env: { DBUS_SYSTEM_BUS_ADDRESS: logind.bus } });
    try {
      // The client's own sign-in page, hydrated: the bridge is the one its pages use.
      await win.byRole("button", "Autentificare");
      const answers = await win.run<{ version: string; awake: boolean }>(`
        const shell = window.__LOM_SHELL__;
        return { version: await shell.app.getVersion(), awake: await shell.core.invoke("set_keep_awake", { enable: true }) };
      `);
      expect(answers).toEqual({ version, awake: true });
      const held = await inhibitors();
      expect(held).toContain("'idle:sleep', 'LOM'");
      expect(held).toContain("'block'");

      const released = await win.run<boolean>(`return await window.__LOM_SHELL__.core.invoke("set_keep_awake", { enable: false });`);
      expect(released).toBe(false);
      await win.waitUntil(async () => !(await inhibitors()).includes("'LOM'"), "logind to drop the inhibitor");

      // An argument of the wrong type is refused with the command's error, and nothing is held.
      const refused = await win.run<string>(
        `return await window.__LOM_SHELL__.core.invoke("set_keep_awake", { enable: "yes" }).then(() => "accepted", (e) => String(e));`,
      );
      expect(refused).not.toBe("accepted");
      expect(await inhibitors()).not.toContain("'LOM'");
    } finally {
      await win.close();
    }
  });
});
