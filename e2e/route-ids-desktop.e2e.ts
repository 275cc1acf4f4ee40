// Inside the real desktop window: a record page reached by an in-app move asks the service only
// for its own id, and an offer turned into a contract still shows its toast on the contracts.
import { describe, expect, inject, it } from "vitest";
import { canRunWindowTests, DESKTOP_PORT, dismissToasts, openDesktopWindow, signInToWindow, useVirtualDisplay } from "./support/desktop-window";
import { DEMO_OWNER, inAppMoveScript } from "./support/session";

const standinUrl = inject("standinUrl");

interface LoggedCall {
  method: string;
  path: string;
}

/** How many GETs of a path matching `path` the stand-in logged. */
async function getsOf(path: RegExp): Promise<number> {
  const { items } = (await (await fetch(`${standinUrl}/__requests`)).json()) as { items: LoggedCall[] };
  return items.filter((c) => c.method === "GET" && path.test(c.path)).length;
}

describe.skipIf(!standinUrl || !canRunWindowTests)("in-app moves in the desktop window", () => {
  const display = useVirtualDisplay();

  it("a contract → offer move asks for the offer only; an offer made a contract is told on the contracts", async () => {
    await fetch(`${standinUrl}/__reset`, { method: "POST" });
    const win = await openDesktopWindow(display.name);
    try {
      await signInToWindow(win, DEMO_OWNER);
      await win.driver.get(`http://localhost:${DESKTOP_PORT}/contracte/103/`);
      await win.byRole("heading", "CTR-2026-0003");
      const contractBefore = await getsOf(/\/103$/);
      const offerBefore = await getsOf(/^\/oferte\/2$/);

      expect(await win.run<boolean>(`return ${inAppMoveScript("/oferte/2/edit/")};`)).toBe(true);
      await win.byRole("heading", /Ofertă OF-0002 — Beta Servicii SRL/);
      expect(await getsOf(/^\/oferte\/2$/)).toBeGreaterThan(offerBefore);
      expect(await getsOf(/\/103$/)).toBe(contractBefore);

      await win.driver.get(`http://localhost:${DESKTOP_PORT}/oferte/`);
      await dismissToasts(win);
      await win.click(await win.byRole("button", "Acțiuni OF-0001"));
      await win.click(await win.byRole("menuitem", "Generează contract"));
      await win.waitUntil(async () => new URL(await win.driver.getCurrentUrl()).pathname.startsWith("/contracte"), "the contracts page");
      await win.byText(/^Contract CTR-\S+ generat\.$/);
    } finally {
      await win.close();
    }
  });
});
