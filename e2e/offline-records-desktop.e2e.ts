// Inside the real window, with "Stocare pe dispozitiv" on and the service down: two edits of one
// record, each saved while the first still waits in the outbox, both reach the service, and the
// reopened form shows both before and after they are delivered, so a later save keeps them. A
// product deactivated there stays listed as inactive, reloaded too, as the service keeps it.
import { describe, expect, inject, it } from "vitest";
import { canRunWindowTests, DESKTOP_PORT, dismissToasts, openDesktopWindow, signInWithDeviceStorage, useVirtualDisplay } from "./support/desktop-window";
import { asOwner, patchesTaken, saveQueued, serviceBack, shows, standin, typeOver } from "./support/outbox";

const standinUrl = inject("standinUrl");

const IBAN = "RO98BACX0000001234567890";
const PHONE = "0722333444";
const BARCODE = "5940000000991";

interface Supplier {
  iban: string;
  phone: string;
}
interface Product {
  id: number;
  is_active: boolean;
  barcode: string;
  selling_price_no_vat: string | number;
}

describe.skipIf(!standinUrl || !canRunWindowTests)("two offline edits of one record inside the desktop window", () => {
  const display = useVirtualDisplay();

  it("keep each other on a supplier (IBAN, then phone), before and after delivery", { timeout: 240_000 }, async () => {
    await standin("/__reset", {});
    const win = await openDesktopWindow(display.name);
    const openForm = async () => {
      await win.click(await win.byRole("button", "Modifică Transport Rapid SRL"));
      return win.byRole("region", "Modifică furnizor");
    };
    try {
      await signInWithDeviceStorage(win);
      await win.driver.get(`http://localhost:${DESKTOP_PORT}/furnizori`);
      await win.byText("Transport Rapid SRL");
      await standin("/__outage", { mode: "down" });
      try {
        let form = await openForm();
        await typeOver(win, await win.byLabel("IBAN", { within: form }), IBAN);
        await saveQueued(win, await win.byRole("button", "Actualizează", { within: form }), 1);
        // The list shows the edit that waits.
        const row = await win.waitUntil(async () => {
          for (const r of await win.driver.findElements({ css: '[data-testid="supplier-row"]' })) {
            const text = await r.getText();
            if (text.includes("Transport Rapid SRL") && text.includes(IBAN)) return r;
          }
          return null;
        }, "the supplier's row to show the queued IBAN");
        expect(row).toBeTruthy();

        form = await openForm();
        await shows(win, await win.byLabel("IBAN", { within: form }), IBAN, "the reopened form's IBAN");
        await typeOver(win, await win.byLabel("Telefon", { within: form }), PHONE);
        await saveQueued(win, await win.byRole("button", "Actualizează", { within: form }), 2);

        form = await openForm();
        await shows(win, await win.byLabel("IBAN", { within: form }), IBAN, "the form reopened before delivery");
        await shows(win, await win.byLabel("Telefon", { within: form }), PHONE, "the form reopened before delivery");
        await win.click(await win.byRole("button", "Renunță", { within: form }));
      } finally {
        await standin("/__outage", { mode: null });
      }
      await serviceBack(win);
      expect(await patchesTaken("/furnizori/3")).toBe(2);
      expect(await asOwner<Supplier>("/furnizori/3")).toMatchObject({ iban: IBAN, phone: PHONE });

      // After delivery, a full load: the form shows both, and saving it again keeps both.
      await win.driver.get(`http://localhost:${DESKTOP_PORT}/furnizori`);
      const form = await openForm();
      await shows(win, await win.byLabel("IBAN", { within: form }), IBAN, "the form after delivery");
      await shows(win, await win.byLabel("Telefon", { within: form }), PHONE, "the form after delivery");
      await dismissToasts(win);
      await win.click(await win.byRole("button", "Actualizează", { within: form }));
      await win.byText("Furnizor actualizat.");
      await win.waitUntil(async () => (await patchesTaken("/furnizori/3")) === 3, "the save after delivery to reach the service");
      expect(await asOwner<Supplier>("/furnizori/3")).toMatchObject({ iban: IBAN, phone: PHONE });
    } finally {
      await standin("/__outage", { mode: null });
      await win.close();
    }
  });

  it("keep each other on a product (barcode, then price), before and after delivery", { timeout: 240_000 }, async () => {
    await standin("/__reset", {});
    const win = await openDesktopWindow(display.name);
    const openForm = async () => {
      await win.click(await win.byRole("button", "Modifică Ciment Portland 40kg"));
      return win.byRole("dialog", "Editează produs");
    };
    try {
      await signInWithDeviceStorage(win);
      await win.driver.get(`http://localhost:${DESKTOP_PORT}/produse-servicii`);
      await win.byText("Ciment Portland 40kg");
      await standin("/__outage", { mode: "down" });
      try {
        let form = await openForm();
        await typeOver(win, await win.byLabel("Barcode", { within: form }), BARCODE);
        await saveQueued(win, await win.byRole("button", "Salvează", { within: form }), 1);

        form = await openForm();
        await shows(win, await win.byLabel("Barcode", { within: form }), BARCODE, "the reopened form's barcode");
        await typeOver(win, await win.byLabel("Preț vânzare FTV", { within: form }), "36.9");
        await saveQueued(win, await win.byRole("button", "Salvează", { within: form }), 2);

        form = await openForm();
        await shows(win, await win.byLabel("Barcode", { within: form }), BARCODE, "the form reopened before delivery");
        await shows(win, await win.byLabel("Preț vânzare FTV", { within: form }), "36.9", "the form reopened before delivery");
        await win.click(await win.byRole("button", "Anulează", { within: form }));
      } finally {
        await standin("/__outage", { mode: null });
      }
      await serviceBack(win);
      expect(await patchesTaken("/produse/1")).toBe(2);
      const stored = async () => (await asOwner<{ items: Product[] }>("/produse?q=CIM-40")).items.find((p) => p.id === 1);
      expect(await stored()).toMatchObject({ barcode: BARCODE });
      expect(Number((await stored())?.selling_price_no_vat)).toBe(36.9);

      await win.driver.get(`http://localhost:${DESKTOP_PORT}/produse-servicii`);
      const form = await openForm();
      await shows(win, await win.byLabel("Barcode", { within: form }), BARCODE, "the form after delivery");
      await win.waitUntil(async () => Number(await (await win.byLabel("Preț vânzare FTV", { within: form })).getAttribute("value")) === 36.9, "the form after delivery to show the price");
      await dismissToasts(win);
      await win.click(await win.byRole("button", "Salvează", { within: form }));
      await win.byText("Produs/serviciu actualizat.");
      await win.waitUntil(async () => (await patchesTaken("/produse/1")) === 3, "the save after delivery to reach the service");
      expect(await stored()).toMatchObject({ barcode: BARCODE });
      expect(Number((await stored())?.selling_price_no_vat)).toBe(36.9);
    } finally {
      await standin("/__outage", { mode: null });
      await win.close();
    }
  });

  it("keep each other on the project's hourly rate (180, then 190), before and after delivery", { timeout: 240_000 }, async () => {
    await standin("/__reset", {});
    const win = await openDesktopWindow(display.name);
    const billing = () => win.byRole("region", "Facturare");
    const rate = async () => win.byLabel(/^Tarif orar/, { within: await billing() });
    // Away to the project list and back, inside the page.
    const reopen = async () => {
      await win.click(await win.byRole("link", "Proiecte", { within: await win.byRole("main") }));
      await win.click(await win.byRole("link", /Hală depozit Militari/));
    };
    try {
      await signInWithDeviceStorage(win);
      await win.driver.get(`http://localhost:${DESKTOP_PORT}/proiecte`);
      await win.byText("Hală depozit Militari");
      await win.driver.get(`http://localhost:${DESKTOP_PORT}/proiecte/1`);
      await shows(win, await rate(), "150.00", "the billing box");
      await standin("/__outage", { mode: "down" });
      try {
        for (const [value, held] of [
          ["180", 1],
          ["190", 2],
        ] as const) {
          await typeOver(win, await rate(), value);
          await saveQueued(win, await win.byRole("button", "Salvează", { within: await billing() }), held);
          await reopen();
          await shows(win, await rate(), value, "the reopened billing box");
        }
      } finally {
        await standin("/__outage", { mode: null });
      }
      await serviceBack(win);
      expect(await patchesTaken("/proiecte/1")).toBe(2);
      expect(Number((await asOwner<{ hourly_rate: string }>("/proiecte/1")).hourly_rate)).toBe(190);

      // After delivery, reopened and after a full load, the box shows the last rate; saving it sends what it shows.
      await reopen();
      await win.waitUntil(async () => Number(await (await rate()).getAttribute("value")) === 190, "the box after delivery to show 190");
      await win.driver.get(`http://localhost:${DESKTOP_PORT}/proiecte/1`);
      await win.waitUntil(async () => Number(await (await rate()).getAttribute("value")) === 190, "the box after a full load to show 190");
      // Someone else sets 200 meanwhile: the untouched box takes it when the page reads again.
      await asOwner("/proiecte/1", "PATCH", { hourly_rate: 200 });
      await win.run(`window.dispatchEvent(new Event("focus"));`);
      await win.waitUntil(async () => Number(await (await rate()).getAttribute("value")) === 200, "the untouched box to take the new rate");
      await dismissToasts(win);
      await win.click(await win.byRole("button", "Salvează", { within: await billing() }));
      await win.byText("Setări facturare salvate.");
      await win.waitUntil(async () => (await patchesTaken("/proiecte/1")) === 4, "the save after delivery to reach the service");
      expect(Number((await asOwner<{ hourly_rate: string }>("/proiecte/1")).hourly_rate)).toBe(200);
    } finally {
      await standin("/__outage", { mode: null });
      await win.close();
    }
  });
});

describe.skipIf(!standinUrl || !canRunWindowTests)("a deactivation queued inside the desktop window", () => {
  const display = useVirtualDisplay();

  it("leaves the product listed as inactive, reloaded too, until and after delivery", { timeout: 240_000 }, async () => {
    await standin("/__reset", {});
    const win = await openDesktopWindow(display.name);
    const NAME = "Ciment Portland 40kg";
    const row = () => win.run<string | null>(`return [...document.querySelectorAll("tbody tr")].find((tr) => tr.textContent.includes(arguments[0]))?.innerText ?? null;`, NAME);
    const listedInactive = async (what: string) => {
      try {
        await win.waitUntil(async () => /\bInactiv\b/.test((await row()) ?? ""), `${what}: the product listed as inactive`);
      } catch (error) {
        throw new Error(`${String(error)}; the row: ${await row()}`);
      }
      expect(await win.run<number>(`return document.querySelectorAll('[aria-label="Dezactivează ' + arguments[0] + '"]').length;`, NAME)).toBe(0);
    };
    try {
      await signInWithDeviceStorage(win);
      await win.driver.get(`http://localhost:${DESKTOP_PORT}/produse-servicii`);
      await win.byText(NAME);
      await standin("/__outage", { mode: "down" });
      try {
        await dismissToasts(win);
        await win.click(await win.byRole("button", `Dezactivează ${NAME}`));
        await saveQueued(win, await win.byRole("button", "Confirmă", { within: await win.byRole("dialog", "Confirmare") }), 1);
        await listedInactive("before delivery");
        await win.driver.get(`http://localhost:${DESKTOP_PORT}/produse-servicii`);
        await listedInactive("reloaded before delivery");
      } finally {
        await standin("/__outage", { mode: null });
      }
      await serviceBack(win);
      expect((await asOwner<{ items: Product[] }>("/produse?q=CIM-40")).items.find((p) => p.id === 1)).toMatchObject({ is_active: false });
      await win.driver.get(`http://localhost:${DESKTOP_PORT}/produse-servicii`);
      await listedInactive("after delivery");
    } finally {
      await standin("/__outage", { mode: null });
      await win.close();
    }
  });
});
