// Inside the real window, with "Stocare pe dispozitiv" on: a customer saved while the service
// does not answer says it is queued, and reaches the service exactly once, by itself; and a
// full page load finds the device's storage free.
import type { WebElement } from "selenium-webdriver";
import { describe, expect, inject, it } from "vitest";
import { canRunWindowTests, DESKTOP_PORT, dismissToasts, openDesktopWindow, signInWithDeviceStorage, useVirtualDisplay, type DesktopWindow } from "./support/desktop-window";
import { heldWrites, standin } from "./support/outbox";
import { DEMO_OWNER } from "./support/session";

const standinUrl = inject("standinUrl");

const QUEUED = "Fără conexiune: clientul se trimite când revine rețeaua.";
const OFFER_QUEUED = "Fără conexiune: oferta se trimite când revine rețeaua.";
const CONTRACT_QUEUED = "Fără conexiune: contractul se trimite când revine rețeaua.";

/** How many customers of this name the service holds, as the demo owner sees them. */
async function customersNamed(name: string): Promise<number> {
  const login = await standin("/auth/login", { email: DEMO_OWNER.email, password: DEMO_OWNER.password });
  const { access_token: token } = (await login.json()) as { access_token: string };
  const list = await fetch(`${standinUrl}/clienti?q=${encodeURIComponent(name)}&limit=500`, { headers: { Authorization: `Bearer ${token}` } });
  const { items } = (await list.json()) as { items: Array<{ name: string }> };
  return items.filter((c) => c.name === name).length;
}

/** The company settings the service holds, as the demo owner reads them. */
async function storedSettings(): Promise<{ portal: Record<string, unknown> }> {
  const login = await standin("/auth/login", { email: DEMO_OWNER.email, password: DEMO_OWNER.password });
  const { access_token: token } = (await login.json()) as { access_token: string };
  return (await fetch(`${standinUrl}/companies/current/settings`, { headers: { Authorization: `Bearer ${token}` } })).json() as Promise<{ portal: Record<string, unknown> }>;
}

/** Chooses an option of a native select as a change of its value would (the toolkit's popup is not needed here). */
async function chooseValue(win: DesktopWindow, select: WebElement, value: string): Promise<void> {
  await win.waitUntil(() => win.run<boolean>(`return Array.from(arguments[0].options).some((o) => o.value === arguments[1]);`, select, value), `the option ${value}`);
  await win.run(
    `const [el, value] = arguments;
     Object.getOwnPropertyDescriptor(HTMLSelectElement.prototype, "value").set.call(el, value);
     el.dispatchEvent(new Event("change", { bubbles: true }));`,
    select,
    value,
  );
}

/** Whether the page shows this text anywhere. */
const shows = (win: DesktopWindow, text: string) => win.run<boolean>(`return document.body.innerText.includes(arguments[0]);`, text);

describe.skipIf(!standinUrl || !canRunWindowTests)("held writes inside the desktop window", () => {
  const display = useVirtualDisplay();

  it("says a customer saved while the service does not answer is queued, and sends it once without a reload", async () => {
    await standin("/__reset", {});
    const win = await openDesktopWindow(display.name);
    try {
      await signInWithDeviceStorage(win);
      expect(await win.run<boolean>("return navigator.onLine;"), "the window believes it is offline: add `ip route add default dev lo` to the namespace").toBe(true);

      // "answer-lost": the service makes the customer but its answer never arrives, so the
      // replay must carry the first attempt's key. "down": nothing reaches the service.
      for (const [mode, name] of [
        ["answer-lost", "Beta Pierdut SRL"],
        ["down", "Gama Oprit SRL"],
      ] as const) {
        // A full page load each time: the page left behind must not hold the device's storage.
        await win.driver.get(`http://localhost:${DESKTOP_PORT}/clienti`);
        await win.byText(/Alfa Distribution SRL/);
        await win.click(await win.byRole("button", "Adaugă client"));
        const dialog = await win.byRole("dialog", "Adaugă client nou");
        await (await win.byLabel("Denumire *", { within: dialog })).sendKeys(name);
        await standin("/__outage", { mode });
        try {
          await win.click(await win.byRole("button", "Adaugă client", { within: dialog }));
          await win.byText(QUEUED);
          expect(await win.run<boolean>(`return document.body.innerText.includes("Client adăugat.");`), mode).toBe(false);
          expect(await heldWrites(win), mode).toBe(1);
        } finally {
          await standin("/__outage", { mode: null });
        }
        // No reload and no network change: the outbox tries again by itself.
        await win.waitUntil(async () => (await heldWrites(win)) === 0, `the outbox to send ${name}`);
        expect(await customersNamed(name), mode).toBe(1);
      }
    } finally {
      await standin("/__outage", { mode: null });
      await win.close();
    }
  });

  it("says a carrier and a warehouse saved while the service is down are queued, never added", async () => {
    await standin("/__reset", {});
    const win = await openDesktopWindow(display.name);
    try {
      await signInWithDeviceStorage(win);

      const screens = [
        { path: "/transport/transportatori", open: "Transportator nou", dialog: "Transportator nou", fields: { "Nume *": "Rapid Oprit SRL" }, added: "Transportator adăugat.", queued: "Fără conexiune: transportatorul se trimite când revine rețeaua." },
        { path: "/gestiune", open: "Adaugă gestiune", dialog: "Gestiune nouă", fields: { "Cod *": "OPR-1", "Nume *": "Depozit oprit" }, added: "Gestiune adăugată.", queued: "Fără conexiune: gestiunea se trimite când revine rețeaua." },
      ];
      for (const screen of screens) {
        await win.driver.get(`http://localhost:${DESKTOP_PORT}${screen.path}`);
        await win.click(await win.byRole("button", screen.open));
        const dialog = await win.byRole("dialog", screen.dialog);
        for (const [label, value] of Object.entries(screen.fields)) await (await win.byLabel(label, { within: dialog })).sendKeys(value);
        await standin("/__outage", { mode: "down" });
        try {
          await win.click(await win.byRole("button", "Salvează", { within: dialog }));
          await win.byText(screen.queued);
          expect(await win.run<boolean>(`return document.body.innerText.includes(${JSON.stringify(screen.added)});`), screen.path).toBe(false);
          expect(await heldWrites(win), screen.path).toBe(1);
        } finally {
          await standin("/__outage", { mode: null });
        }
        await win.waitUntil(async () => (await heldWrites(win)) === 0, `the outbox to send the write of ${screen.path}`);
      }
    } finally {
      await standin("/__outage", { mode: null });
      await win.close();
    }
  });

  it("says the client portal's settings saved while the service is down are queued, never saved, and a second queued edit keeps the first", async () => {
    await standin("/__reset", {});
    const win = await openDesktopWindow(display.name);
    try {
      await signInWithDeviceStorage(win);
      await win.driver.get(`http://localhost:${DESKTOP_PORT}/setari/portal-clienti`);
      await (await win.byLabel(/^Nume afișat/)).sendKeys("Portal oprit");
      await standin("/__outage", { mode: "down" });
      try {
        await win.click(await win.byRole("button", "Salvează modificările"));
        await win.byText("Fără conexiune: modificarea se trimite când revine rețeaua.");
        expect(await win.run<boolean>(`return document.body.innerText.includes("Setările portalului au fost salvate.");`)).toBe(false);
        expect(await heldWrites(win)).toBe(1);

        // Reopened, the page shows the edit that waits; the next edit changes only the welcome.
        await win.click(await win.byRole("link", "Setări"));
        await win.click(await win.byRole("link", /Link public, slug/));
        const name = await win.byLabel(/^Nume afișat/);
        await win.waitUntil(async () => ((await name.getAttribute("value")) === "Portal oprit" ? true : null), "the reopened form to show the queued name");
        await (await win.byLabel(/^Mesaj de bun venit/)).sendKeys("Bine ați venit la noi.");
        await dismissToasts(win);
        await win.click(await win.byRole("button", "Salvează modificările"));
        await win.byText("Fără conexiune: modificarea se trimite când revine rețeaua.");
        expect(await heldWrites(win)).toBe(2);
      } finally {
        await standin("/__outage", { mode: null });
      }
      await win.waitUntil(async () => (await heldWrites(win)) === 0, "the outbox to send the portal's settings");
      expect(await win.run<boolean>(`return document.body.innerText.includes("Setările portalului au fost salvate.");`)).toBe(false);
      // Both edits are what the service holds now.
      expect((await storedSettings()).portal).toMatchObject({ display_name: "Portal oprit", welcome_message: "Bine ați venit la noi." });
    } finally {
      await standin("/__outage", { mode: null });
      await win.close();
    }
  });

  it("says REGES settings saved while the service is down cannot leave without a connection, and keeps nothing", async () => {
    await standin("/__reset", {});
    const win = await openDesktopWindow(display.name);
    try {
      await signInWithDeviceStorage(win);
      await win.driver.get(`http://localhost:${DESKTOP_PORT}/hr/revisal`);
      await win.click(await win.byRole("button", /Conectare REGES-ONLINE/));
      await (await win.byLabel("User API")).sendKeys("api-firma");
      await (await win.byLabel("Parolă API")).sendKeys("parola-api");
      await standin("/__outage", { mode: "down" });
      try {
        await win.click(await win.byRole("button", "Salvează"));
        await win.byText("Modificarea nu se poate trimite fără conexiune; încearcă din nou când revine rețeaua.");
        expect(await win.run<boolean>(`return document.body.innerText.includes("Eroare.");`)).toBe(false);
        expect(await heldWrites(win)).toBe(0);
      } finally {
        await standin("/__outage", { mode: null });
      }
    } finally {
      await standin("/__outage", { mode: null });
      await win.close();
    }
  });

  // A POST that only asks has nothing to send later: it fails at once, and nothing is held.
  it("fails the availability check and the tax-id lookup at once while the service is down, never holding them", async () => {
    await standin("/__reset", {});
    const win = await openDesktopWindow(display.name);
    try {
      await signInWithDeviceStorage(win);

      await win.driver.get(`http://localhost:${DESKTOP_PORT}/transport/dispecerat`);
      const card = await win.waitUntil(async () => {
        const cards = await win.driver.findElements({ css: '[data-testid="board-trip"]' });
        for (const c of cards) if ((await c.getText()).includes("TR-2026-0002")) return c;
        return null;
      }, "the trip TR-2026-0002 on the board");
      await win.click(await win.byRole("button", "Alocă", { within: card }));
      const allocation = await win.byRole("dialog", "Alocă cursa TR-2026-0002");
      await chooseValue(win, await win.byLabel(/^Vehicul/, { within: allocation }), "5");
      await chooseValue(win, await win.byLabel(/^Șofer/, { within: allocation }), "1");
      await standin("/__outage", { mode: "down" });
      try {
        // Whatever the link says at any moment: the check ran once it showed "Se verifică…".
        await win.run(`
          window.__checkSeen = false;
          new MutationObserver(() => {
            if (document.body.innerText.includes("Se verifică…")) window.__checkSeen = true;
          }).observe(document.body, { subtree: true, childList: true, characterData: true });
        `);
        await win.click(await win.byRole("button", "Verifică disponibilitate & conformitate", { within: allocation }));
        // The check ends (its link comes back) with no result drawn and the allocation still offered.
        await win.waitUntil(() => win.run<boolean>(`return window.__checkSeen && !document.body.innerText.includes("Se verifică…");`), "the check to end");
        await win.byRole("button", "Verifică disponibilitate & conformitate", { within: allocation });
        expect(await heldWrites(win)).toBe(0);
        expect(await shows(win, "Ceva nu a mers bine")).toBe(false);
        expect(await shows(win, "Fără conexiune")).toBe(false);
        expect(await win.driver.findElements({ css: '[data-testid="preflight-result"]' })).toHaveLength(0);
        await win.byRole("button", "Alocă", { within: allocation });
      } finally {
        await standin("/__outage", { mode: null });
      }

      await win.driver.get(`http://localhost:${DESKTOP_PORT}/colaboratori`);
      await win.click(await win.byRole("button", "Adaugă colaborator"));
      const collaborator = await win.byRole("dialog", "Colaborator nou");
      await (await win.byLabel("CUI", { within: collaborator })).sendKeys("16000001");
      await standin("/__outage", { mode: "down" });
      try {
        await win.click(await win.byRole("button", "Caută în ANAF", { within: collaborator }));
        // The service was not asked: the lookup says the connection is missing, not that the CUI is unknown.
        await win.byText("Cererea nu se poate trimite fără conexiune; încearcă din nou când revine rețeaua.");
        expect(await shows(win, "CUI negăsit.")).toBe(false);
        expect(await shows(win, "Fără conexiune")).toBe(false);
        expect(await heldWrites(win)).toBe(0);
        expect(await (await win.byLabel("Firmă", { within: collaborator })).getAttribute("value")).toBe("");
      } finally {
        await standin("/__outage", { mode: null });
      }
      // Nothing was kept to be sent later.
      const { items } = (await (await standin("/__requests")).json()) as { items: Array<{ method: string; path: string }> };
      expect(items.filter((r) => r.method === "POST" && (r.path === "/cui/lookup" || r.path === "/transport/dispecerat/verifica"))).toEqual([]);
    } finally {
      await standin("/__outage", { mode: null });
      await win.close();
    }
  });

  it("says the offer editor's save and autosave wait while the service is down, never 'Salvat la', and sends each once", { timeout: 180_000 }, async () => {
    await standin("/__reset", {});
    const win = await openDesktopWindow(display.name);
    const contentSaves = async () => {
      const { items } = (await (await standin("/__requests")).json()) as { items: Array<{ method: string; path: string; status: number }> };
      return items.filter((r) => r.method === "PATCH" && r.path === "/oferte/1/content" && r.status < 300).length;
    };
    try {
      await signInWithDeviceStorage(win);
      await win.driver.get(`http://localhost:${DESKTOP_PORT}/oferte/1/edit`);
      const title = await win.byLabel("Titlu mare (apare deasupra paginii)");
      // Whatever the indicator says at any moment, not only when the test looks.
      await win.run(`
        window.__savedShown = false;
        new MutationObserver(() => {
          if (document.body.innerText.includes("Salvat la")) window.__savedShown = true;
        }).observe(document.body, { subtree: true, childList: true, characterData: true });
      `);
      await standin("/__outage", { mode: "down" });
      try {
        await title.sendKeys(" oprit");
        await win.byText("Modificări nesalvate");
        await win.click(await win.byRole("button", "Salvează"));
        await win.byText(OFFER_QUEUED);
        expect(await heldWrites(win)).toBe(1);

        // The autosave, 30 s after the next change, waits in the outbox the same way.
        await title.sendKeys(" iar");
        await win.byText("Modificări nesalvate");
        await win.byText(OFFER_QUEUED, { timeoutMs: 60_000 });
        expect(await heldWrites(win)).toBe(2);
        expect(await win.run<boolean>("return window.__savedShown;")).toBe(false);
      } finally {
        await standin("/__outage", { mode: null });
      }
      // The tries while the service was down have stretched the outbox's wait, up to a minute.
      await win.waitUntil(async () => (await heldWrites(win)) === 0, "the outbox to send the offer's saves", 90_000);
      // Each queued save reached the service once, and the editor says so as after a direct save.
      expect(await contentSaves()).toBe(2);
      await win.byText(/^Salvat la \d\d:\d\d$/);
      expect(await win.run<boolean>(`return document.body.innerText.includes(${JSON.stringify(OFFER_QUEUED)});`)).toBe(false);
    } finally {
      await standin("/__outage", { mode: null });
      await win.close();
    }
  });

  it("says the contract editor's queued save is saved once the outbox delivered it", async () => {
    await standin("/__reset", {});
    const win = await openDesktopWindow(display.name);
    try {
      await signInWithDeviceStorage(win);
      await win.driver.get(`http://localhost:${DESKTOP_PORT}/contracte/101/edit`);
      const name = await win.byLabel("Nume contract");
      await standin("/__outage", { mode: "down" });
      try {
        await name.sendKeys(" oprit");
        await win.byText("Modificat (autosave în max 30s)");
        await win.click(await win.byRole("button", "Salvează"));
        await win.byText(CONTRACT_QUEUED);
        expect(await heldWrites(win)).toBe(1);
      } finally {
        await standin("/__outage", { mode: null });
      }
      await win.waitUntil(async () => (await heldWrites(win)) === 0, "the outbox to send the contract's save", 90_000);
      await win.byText(/^Salvat la \d\d:\d\d$/);
      expect(await win.run<boolean>(`return document.body.innerText.includes(${JSON.stringify(CONTRACT_QUEUED)});`)).toBe(false);
    } finally {
      await standin("/__outage", { mode: null });
      await win.close();
    }
  });
});
