// Inside the real window, with "Stocare pe dispozitiv" on and the service down: a stock count
// counted on two lines in two saves and a recipe's ingredient edited keep every line of theirs
// when reopened before delivery, and the service gets both edits of each.
import type { WebElement } from "selenium-webdriver";
import { describe, expect, inject, it } from "vitest";
import { canRunWindowTests, DESKTOP_PORT, openDesktopWindow, signInWithDeviceStorage, useVirtualDisplay, type DesktopWindow } from "./support/desktop-window";
import { asOwner, heldWrites, patchesTaken, saveQueued, serviceBack, shows, standin, typeOver } from "./support/outbox";

const standinUrl = inject("standinUrl");

interface CountLine {
  id: number;
  product_code: string;
  counted_quantity: string | null;
}
interface Ingredient {
  product_id: number;
  product_name: string;
  quantity_per_unit: string;
}

/** The texts of the rows inside `within` matching `css`. */
async function rowTexts(win: DesktopWindow, within: WebElement, css: string): Promise<string[]> {
  return Promise.all((await within.findElements({ css })).map((row) => row.getText()));
}

describe.skipIf(!standinUrl || !canRunWindowTests)("offline edits of records with lines inside the desktop window", () => {
  const display = useVirtualDisplay();

  it("keep every line of a stock count counted twice and of a recipe, before and after delivery", { timeout: 300_000 }, async () => {
    await standin("/__reset", {});
    const opened = await asOwner<{ id: number; number: string }>("/inventariere", "POST", { warehouse_id: 1, notes: "" });
    const lines = (await asOwner<{ items: CountLine[] }>(`/inventariere/${opened.id}`)).items;
    expect(lines.length).toBeGreaterThanOrEqual(3);
    const [first, second] = lines;
    const recipeBefore = (await asOwner<{ items: Array<{ id: number; name: string; ingredients: Ingredient[] }> }>("/retete?limit=25&offset=0")).items[0];
    const win = await openDesktopWindow(display.name);

    const openCount = async () => {
      const row = await win.waitUntil(async () => {
        for (const r of await win.driver.findElements({ css: '[data-testid="count-row"]' })) if ((await r.getText()).includes(opened.number)) return r;
        return null;
      }, "the count's row");
      await win.click(await win.byRole("button", /Deschide/, { within: row }));
      return win.byRole("dialog", new RegExp(`Inventariere ${opened.number}`));
    };
    const closeDialog = async (dialog: WebElement) => {
      await win.click(await win.byRole("button", "Închide", { within: dialog }));
      await win.waitUntil(async () => (await win.driver.findElements({ css: '[role="dialog"]' })).length === 0, "the dialog to close");
    };
    /** The count reopened shows every line, and the counted ones as typed. */
    const countShows = async (counted: Record<string, string>, what: string) => {
      const dialog = await openCount();
      await win.waitUntil(async () => (await rowTexts(win, dialog, '[data-testid="count-line"]')).length === lines.length && (await rowTexts(win, dialog, '[data-testid="count-line"]')).every((text) => lines.some((l) => text.startsWith(`${l.product_code} — `))), `${what}: every line of the count`);
      try {
        for (const line of lines) await shows(win, await win.byLabel(`Numărat ${line.product_code}`, { within: dialog }), counted[line.product_code] ?? "", `${what}: ${line.product_code}`);
      } catch (error) {
        const values = await Promise.all(lines.map(async (line) => `${line.product_code}=${await (await win.byLabel(`Numărat ${line.product_code}`, { within: dialog })).getAttribute("value")}`));
        throw new Error(`${String(error)}; the fields: ${values.join(" ")}; outbox: ${await heldWrites(win)}; the page: ${await win.run<string>("return document.body.innerText.slice(0, 1500);")}`);
      }
      return dialog;
    };
    const ingredientRows = async () => rowTexts(win, await win.byRole("article", recipeBefore.name), "li");
    const recipeTab = async () => win.click(await win.byRole("tab", "Rețetar"));

    try {
      await signInWithDeviceStorage(win);
      // Read once while the service answers, so that the device holds the count, the recipes and the form's lists.
      await win.driver.get(`http://localhost:${DESKTOP_PORT}/inventariere`);
      await closeDialog(await countShows({}, "the count read online"));
      await win.driver.get(`http://localhost:${DESKTOP_PORT}/productie`);
      await recipeTab();
      const cardBefore = await win.waitUntil(async () => {
        const rows = await ingredientRows();
        return rows.length === recipeBefore.ingredients.length && rows.every((row, i) => row.startsWith(recipeBefore.ingredients[i].product_name)) ? rows : null;
      }, "the recipe's ingredients");
      await win.click(await win.byRole("button", `Editează ${recipeBefore.name}`));
      await win.byLabel("Cantitate ingredient 1", { within: await win.byRole("dialog", "Editează rețetă") });
      await win.click(await win.byRole("button", "Anulează", { within: await win.byRole("dialog", "Editează rețetă") }));

      await standin("/__outage", { mode: "down" });
      try {
        await win.driver.get(`http://localhost:${DESKTOP_PORT}/inventariere`);
        let dialog = await countShows({}, "the count before any edit");
        await typeOver(win, await win.byLabel(`Numărat ${first.product_code}`, { within: dialog }), "8");
        await saveQueued(win, await win.byRole("button", /Salvează ciornă/, { within: dialog }), 1);
        await closeDialog(dialog);
        dialog = await countShows({ [first.product_code]: "8" }, "the count after the first save");
        await typeOver(win, await win.byLabel(`Numărat ${second.product_code}`, { within: dialog }), "12");
        await saveQueued(win, await win.byRole("button", /Salvează ciornă/, { within: dialog }), 2);
        await closeDialog(dialog);
        await closeDialog(await countShows({ [first.product_code]: "8", [second.product_code]: "12" }, "the count after the second save"));
        // The list still counts every line.
        const row = await win.waitUntil(async () => {
          for (const r of await win.driver.findElements({ css: '[data-testid="count-row"]' })) if ((await r.getText()).includes(opened.number)) return r;
          return null;
        }, "the count's row");
        expect(await (await row.findElements({ css: "td" }))[3].getText()).toBe(String(lines.length));

        await win.driver.get(`http://localhost:${DESKTOP_PORT}/productie`);
        await recipeTab();
        await win.click(await win.byRole("button", `Editează ${recipeBefore.name}`));
        const form = await win.byRole("dialog", "Editează rețetă");
        const quantity = Number(recipeBefore.ingredients[0].quantity_per_unit);
        await typeOver(win, await win.byLabel("Cantitate ingredient 1", { within: form }), String(quantity + 5));
        await saveQueued(win, await win.byRole("button", /Salvează modificările/, { within: form }), 3);
        // The card keeps each ingredient's name, mark and cost; only the quantity changed.
        const changed = (text: string) => text.replace(new RegExp(`\\b${quantity}([.,]0+)? `), (_all, decimals: string | undefined) => `${quantity + 5}${decimals ?? ""} `);
        await win.waitUntil(async () => {
          const rows = await ingredientRows();
          return rows.length === cardBefore.length && rows[0] === changed(cardBefore[0]) && rows.slice(1).every((row, i) => row === cardBefore[i + 1]);
        }, "the card to show the queued quantity with every ingredient as it was");
        await win.click(await win.byRole("button", `Editează ${recipeBefore.name}`));
        const reopened = await win.byRole("dialog", "Editează rețetă");
        await shows(win, await win.byLabel("Cantitate ingredient 1", { within: reopened }), String(quantity + 5), "the reopened recipe");
        expect((await reopened.findElements({ css: 'select[aria-label^="Ingredient "]' })).length).toBe(recipeBefore.ingredients.length);
        await win.click(await win.byRole("button", "Anulează", { within: reopened }));
      } finally {
        await standin("/__outage", { mode: null });
      }
      await serviceBack(win);

      expect(await patchesTaken(`/inventariere/${opened.id}`)).toBe(2);
      const stored = (await asOwner<{ items: CountLine[] }>(`/inventariere/${opened.id}`)).items;
      expect(stored.map((l) => [l.id, l.counted_quantity === null ? null : Number(l.counted_quantity)])).toEqual(lines.map((l) => [l.id, l.id === first.id ? 8 : l.id === second.id ? 12 : null]));
      expect(await patchesTaken(`/retete/${recipeBefore.id}`)).toBe(1);
      const recipe = (await asOwner<{ items: Array<{ id: number; ingredients: Ingredient[] }> }>("/retete?limit=25&offset=0")).items.find((r) => r.id === recipeBefore.id)!;
      expect(recipe.ingredients.map((i) => [i.product_id, Number(i.quantity_per_unit)])).toEqual(recipeBefore.ingredients.map((i, n) => [i.product_id, Number(i.quantity_per_unit) + (n === 0 ? 5 : 0)]));

      // After delivery the count shows what the service stored.
      await win.driver.get(`http://localhost:${DESKTOP_PORT}/inventariere`);
      await countShows({ [first.product_code]: "8", [second.product_code]: "12" }, "the count after delivery");
    } finally {
      await standin("/__outage", { mode: null });
      await win.close();
    }
  });
});
