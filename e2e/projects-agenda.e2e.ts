import type { Locator, Page, Request } from "playwright-core";
import { describe, expect, inject, it } from "vitest";
import { addressOf, signInThroughService, useSignedInBrowser, waitForHydration, waitForSignedInPage } from "./support/session";

const baseUrl = inject("baseUrl");
const standinUrl = inject("standinUrl");

async function open(page: Page, path: string, heading: string | RegExp) {
  await page.goto(`${baseUrl}${path}`);
  await waitForSignedInPage(page);
  await page.getByRole("heading", { level: 1, name: heading }).waitFor();
}

async function click(target: Locator) {
  await waitForHydration(target);
  await target.click();
}

async function centre(target: Locator) {
  const box = (await target.boundingBox())!;
  return { x: box.x + box.width / 2, y: box.y + Math.min(box.height / 2, 14) };
}

/** A real mouse drag: press, pass the 6 px threshold, travel, release. */
async function mouseDrag(page: Page, from: Locator, to: Locator) {
  const a = await centre(from);
  const b = await centre(to);
  await page.mouse.move(a.x, a.y);
  await page.mouse.down();
  await page.mouse.move(a.x + 10, a.y + 10, { steps: 4 });
  await page.getByTestId("drag-overlay").waitFor();
  await page.mouse.move(b.x, b.y, { steps: 15 });
  await page.mouse.move(b.x, b.y + 2, { steps: 2 });
  await page.mouse.up();
  await page.getByTestId("drag-overlay").waitFor({ state: "detached" });
}

/** A real mouse drag along a path of points: press, pass the 6 px threshold, travel, release. */
async function mouseDragAlong(page: Page, from: Locator, path: { x: number; y: number }[]) {
  const a = await centre(from);
  await page.mouse.move(a.x, a.y);
  await page.mouse.down();
  await page.mouse.move(a.x + 10, a.y - 10, { steps: 4 });
  await page.getByTestId("drag-overlay").waitFor();
  for (const p of path) await page.mouse.move(p.x, p.y, { steps: 12 });
  await page.mouse.up();
  await page.getByTestId("drag-overlay").waitFor({ state: "detached" });
}

describe.skipIf(!standinUrl)("projects, support tickets and the agenda board against the stand-in", () => {
  const session = useSignedInBrowser(baseUrl, standinUrl!);

  it("runs a project from its page: tasks, a per-task price, the invoice and a connection", async () => {
    const { page } = session;
    await open(page, "/proiecte", "Proiecte");
    await click(page.getByTestId("project-card").filter({ hasText: "Hală depozit Militari" }));
    await page.getByRole("heading", { level: 1, name: "Hală depozit Militari" }).waitFor();
    expect(addressOf(page)).toBe("/proiecte/1");
    await page.reload();
    await waitForSignedInPage(page);
    await page.getByRole("heading", { level: 1, name: "Hală depozit Militari" }).waitFor();
    // 240 + 120 minutes; the cancelled task is on no column.
    await page.getByTestId("project-hours").getByText("6h").waitFor();
    await expect(page.getByText("Variantă acoperiș din lemn").count()).resolves.toBe(0);

    const field = page.getByLabel("Sarcină nouă De făcut");
    await click(field);
    await field.fill("Montaj ferestre");
    await field.press("Enter");
    const todo = page.getByTestId("column-todo").getByTestId("task-card").filter({ hasText: "Montaj ferestre" });
    await todo.waitFor();
    await todo.getByLabel("Status Montaj ferestre").selectOption("in_progress");
    const moved = page.getByTestId("column-in_progress").getByTestId("task-card").filter({ hasText: "Montaj ferestre" });
    await moved.waitFor();

    await page.getByLabel("Mod de facturare").selectOption("per_task");
    await page.getByText("Setări facturare salvate.").waitFor();
    const price = moved.getByLabel("Preț Montaj ferestre");
    await price.fill("1250");
    const saved = page.waitForRequest((r) => r.method() === "PATCH" && /\/sarcini\/\d+$/.test(r.url()));
    await price.blur();
    expect((await saved).postDataJSON()).toEqual({ billable_amount: 1250 });
    await click(page.getByRole("button", { name: "Facturează" }));
    await page.getByText("Factură FCT-0001 emisă: 1.250,00 RON.").waitFor();
    await moved.getByText("· facturat").waitFor();

    const links = page.getByRole("region", { name: "Conexiuni" });
    await links.getByText("FCT-0001").waitFor();
    const invoiceRow = links.getByRole("listitem").filter({ hasText: "FCT-0001" });
    await invoiceRow.getByTitle("Șterge legătura").click();
    await page.getByText("Legătură ștearsă.").waitFor();
    await invoiceRow.waitFor({ state: "detached" });
    // The link from the deal was made by its conversion and cannot be removed here.
    await expect(links.getByRole("listitem").filter({ hasText: "Website nou Alfa" }).getByTitle("Șterge legătura").count()).resolves.toBe(0);
  });

  it("raises a ticket, answers it with a note and a reply, and changes its status", async () => {
    const { page } = session;
    await open(page, "/tichete", /Suport/);
    await click(page.getByRole("button", { name: "Tichet nou" }));
    const dialog = page.getByRole("dialog", { name: "Tichet nou" });
    await dialog.getByLabel("Subiect *").fill("Export SAF-T blocat");
    await dialog.getByLabel("Solicitant (email)").fill("contabil@beta.ro");
    await dialog.getByRole("button", { name: "Creează tichet" }).click();
    await page.getByText("Tichet creat").waitFor();
    await click(page.getByTestId("ticket-row").filter({ hasText: "Export SAF-T blocat" }));
    await page.getByRole("heading", { level: 1, name: "Export SAF-T blocat" }).waitFor();
    await page.getByText("Sistem").first().waitFor();

    const box = page.getByRole("checkbox", { name: "Notă internă" });
    const text = page.getByLabel("Mesaj", { exact: true });
    await box.check();
    await text.fill("Verific jurnalul de export.");
    await page.getByRole("button", { name: "Trimite" }).click();
    const note = page.getByTestId("ticket-message").filter({ hasText: "Verific jurnalul de export." });
    await note.waitFor();
    await expect(note.getAttribute("data-internal")).resolves.toBe("true");
    await expect(box.isChecked()).resolves.toBe(false);
    await text.fill("Am găsit cauza, revenim azi.");
    await page.getByRole("button", { name: "Trimite" }).click();
    const reply = page.getByTestId("ticket-message").filter({ hasText: "Am găsit cauza, revenim azi." });
    await reply.waitFor();
    await expect(reply.getAttribute("data-internal")).resolves.toBe("false");

    await page.getByLabel("Status").selectOption("resolved");
    await page.getByTestId("ticket-message").filter({ hasText: "Status schimbat în resolved." }).waitFor();
    await expect(page.getByLabel("Status").inputValue()).resolves.toBe("resolved");
    await expect(page.getByText(/Termen rezolvare SLA/).count()).resolves.toBe(0);
  });

  it("drags cards with the mouse and by touch, and edits a card in its dialog", async () => {
    const { page } = session;
    await open(page, "/agenda", /Agendă/);
    await click(page.getByRole("link", { name: /Vânzări/ }));
    await page.getByRole("heading", { level: 1, name: "Vânzări" }).waitFor();
    await page.reload();
    await waitForSignedInPage(page);
    const todo = page.getByTestId("list-11");
    const doing = page.getByTestId("list-12");
    const tile = (title: string) => page.getByTestId("card-tile").filter({ hasText: title });
    await todo.getByTestId("card-tile").nth(2).waitFor();
    await doing.getByTestId("list-count").getByText("0/5").waitFor();

    const moves: Request[] = [];
    page.on("request", (r) => {
      if (r.method() === "POST" && /\/agenda\/cards\/\d+\/move$/.test(r.url())) moves.push(r);
    });
    const nextMove = () => page.waitForRequest((r) => r.method() === "POST" && /\/agenda\/cards\/\d+\/move$/.test(r.url()));

    // Onto the empty list: its only card, position 0.
    let sent = nextMove();
    await mouseDrag(page, tile("Pregătește oferta pentru Alfa"), doing);
    expect((await sent).postDataJSON()).toEqual({ list_id: 12, position: 0 });
    await doing.getByTestId("list-count").getByText("1/5").waitFor();
    await doing.getByText("Pregătește oferta pentru Alfa").waitFor();

    // Onto its own list header: it goes last.
    sent = nextMove();
    await mouseDrag(page, tile("Sună clientul pentru semnare"), page.getByTestId("list-header-11"));
    expect((await sent).postDataJSON()).toEqual({ list_id: 11, position: 1 });
    await expect(todo.getByTestId("card-title").allTextContents()).resolves.toEqual(["Actualizează lista de prețuri", "Sună clientul pentru semnare"]);

    // By touch: a finger that moves 20 px at once does not drag.
    const cdp = await page.context().newCDPSession(page);
    await cdp.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 1 });
    const touch = (type: "touchStart" | "touchMove" | "touchEnd", p?: { x: number; y: number }) =>
      cdp.send("Input.dispatchTouchEvent", { type, touchPoints: p ? [{ x: p.x, y: p.y }] : [] });
    const price = await centre(tile("Actualizează lista de prețuri"));
    // Down onto the card below: vertical, as a finger moves along a column.
    const below = await centre(tile("Sună clientul pentru semnare"));
    const done = { x: below.x, y: below.y + 20 };
    await touch("touchStart", price);
    await touch("touchMove", { x: price.x, y: price.y + 20 });
    await touch("touchMove", { x: price.x, y: price.y + 60 });
    await touch("touchEnd");
    // A held finger starts the drag once the press has lasted; the overlay shows it.
    sent = nextMove();
    await touch("touchStart", price);
    await page.getByTestId("drag-overlay").waitFor();
    for (let i = 1; i <= 10; i++) await touch("touchMove", { x: price.x + ((done.x - price.x) * i) / 10, y: price.y + ((done.y - price.y) * i) / 10 });
    await touch("touchEnd");
    await page.getByTestId("drag-overlay").waitFor({ state: "detached" });
    expect((await sent).postDataJSON()).toEqual({ list_id: 11, position: 1 });
    expect(moves).toHaveLength(3);
    await expect(todo.getByTestId("card-title").allTextContents()).resolves.toEqual(["Sună clientul pentru semnare", "Actualizează lista de prețuri"]);
    await cdp.send("Emulation.setTouchEmulationEnabled", { enabled: false });

    // The dialog: a rename and the done tick show on the tile at once.
    await tile("Sună clientul pentru semnare").click();
    const dialog = page.getByRole("dialog", { name: "Card" });
    const title = dialog.getByLabel("Titlu");
    await title.waitFor();
    await title.fill("Sună clientul pentru semnare azi");
    await dialog.getByLabel("Descriere").click();
    await tile("Sună clientul pentru semnare azi").waitFor();
    await dialog.getByRole("button", { name: "Marchează finalizat" }).click();
    await dialog.getByRole("button", { name: "Marchează nefinalizat" }).waitFor();
    await tile("Sună clientul pentru semnare azi").locator(".line-through").waitFor();

    await dialog.getByLabel("Sub-task nou").fill("Trimite varianta finală");
    await dialog.getByLabel("Sub-task nou").press("Enter");
    await dialog.getByText("Trimite varianta finală").waitFor();
    await dialog.getByText("1/3").waitFor();
    await tile("Sună clientul pentru semnare azi").getByText("1/3").waitFor();

    await dialog.getByLabel("Comentariu nou").fill("Confirmat telefonic.");
    await dialog.getByLabel("Comentariu nou").press("Enter");
    await dialog.getByText("Confirmat telefonic.").waitFor();

    await dialog.getByRole("button", { name: "+ Adaugă" }).click();
    await dialog.getByLabel("Caută înregistrare").fill("be");
    await dialog.getByRole("button", { name: "Beta Servicii SRL" }).click();
    await dialog.getByRole("link", { name: "Beta Servicii SRL" }).waitFor();
    await expect(dialog.getByRole("link", { name: "Beta Servicii SRL" }).getAttribute("href")).resolves.toMatch(/^\/clienti\/?$/);
    await dialog.getByRole("button", { name: "Închide" }).click();
    await dialog.waitFor({ state: "detached" });
  });

  it("returns a card released on no list, and survives a drag along the top of the next list", async () => {
    const { page } = session;
    // The seed's board, as the earlier drags found it; the reset drops the session too.
    await fetch(`${standinUrl}/__reset`, { method: "POST" });
    await signInThroughService(page, baseUrl, standinUrl!);
    const errors: string[] = [];
    page.on("pageerror", (error) => errors.push(error.message));
    page.on("console", (message) => {
      if (message.type() === "error") errors.push(message.text());
    });
    await open(page, "/agenda/1", "Vânzări");
    const todo = page.getByTestId("list-11");
    const doing = page.getByTestId("list-12");
    const first = () => todo.getByTestId("card-tile").first();
    await todo.getByTestId("card-tile").nth(2).waitFor();
    const order = await todo.getByTestId("card-title").allTextContents();
    expect(order[0]).toBe("Sună clientul pentru semnare");
    const moves: Request[] = [];
    page.on("request", (r) => {
      if (r.method() === "POST" && /\/agenda\/cards\/\d+\/move$/.test(r.url())) moves.push(r);
    });

    // Across the lists, then out: below the "add a list" box, right of every list; then over the side menu.
    const addList = (await page.getByRole("button", { name: "Adaugă coloană" }).boundingBox())!;
    const gata = (await page.getByTestId("list-13").boundingBox())!;
    const nav = (await page.getByRole("navigation", { name: "Meniu principal" }).boundingBox())!;
    const doingBox = (await doing.boundingBox())!;
    const outside = [
      [{ x: doingBox.x + doingBox.width / 2, y: doingBox.y + 20 }, { x: gata.x + gata.width / 2, y: gata.y + 20 }, { x: addList.x + addList.width / 2, y: addList.y + addList.height + 160 }],
      [{ x: doingBox.x + doingBox.width / 2, y: doingBox.y + 20 }, { x: nav.x + nav.width / 2, y: doingBox.y + 40 }],
    ];
    for (const path of outside) {
      await mouseDragAlong(page, first(), path);
      await expect(todo.getByTestId("card-title").allTextContents()).resolves.toEqual(order);
      await expect(doing.getByTestId("card-tile").count()).resolves.toBe(0);
    }

    // Up and to the right, along the top of "În lucru", then down onto it.
    const header = (await page.getByTestId("list-header-12").boundingBox())!;
    const sent = page.waitForRequest((r) => r.method() === "POST" && /\/agenda\/cards\/\d+\/move$/.test(r.url()));
    await mouseDragAlong(page, first(), [
      { x: doingBox.x - 20, y: doingBox.y - 30 },
      { x: doingBox.x + 10, y: doingBox.y + 2 },
      { x: doingBox.x + doingBox.width / 2, y: doingBox.y - 6 },
      { x: doingBox.x + doingBox.width - 10, y: doingBox.y + 4 },
      { x: doingBox.x + doingBox.width / 2, y: header.y + header.height / 2 },
    ]);
    expect((await sent).postDataJSON()).toEqual({ list_id: 12, position: 0 });
    await doing.getByText("Sună clientul pentru semnare").waitFor();
    expect(moves).toHaveLength(1);
    await expect(page.getByText("Ceva nu a mers bine").count()).resolves.toBe(0);
    expect(errors).toEqual([]);
  });
});
