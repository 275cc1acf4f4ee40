import type { Page, Request } from "playwright-core";
import { PDFDocument, StandardFonts } from "pdf-lib";
import { PNG } from "pngjs";
import { describe, expect, inject, it } from "vitest";
import { useSignedInBrowser, waitForHydration } from "./support/session";

const baseUrl = inject("baseUrl");
const standinUrl = inject("standinUrl");

const TILES = "https://tile.openstreetmap.org/**";

/** A grey 256-pixel tile in place of the tile server, which cannot be reached here. */
function tilePng(): Buffer {
  const png = new PNG({ width: 256, height: 256 });
  png.data.fill(0xd0);
  return PNG.sync.write(png);
}

async function open(page: Page, path: string, ready: ReturnType<Page["getByRole"]>): Promise<void> {
  await page.goto(`${baseUrl}${path}`);
  await waitForHydration(ready);
}

async function confirm(page: Page): Promise<void> {
  await page.getByRole("button", { name: "Confirmă" }).click();
}

async function addVehicle(page: Page, plate: string, gps: boolean): Promise<void> {
  await open(page, "/transport/flota", page.getByRole("button", { name: "Adaugă vehicul" }));
  await page.getByRole("button", { name: "Adaugă vehicul" }).click();
  const form = page.getByRole("dialog", { name: "Vehicul nou" });
  await form.getByLabel("Nr. înmatriculare *").fill(plate);
  if (gps) await form.getByLabel("Activează GPS tracking pe acest vehicul (hartă live)").check();
  await form.getByRole("button", { name: "Salvează" }).click();
  await page.getByText("Vehicul adăugat.").waitFor();
}

const localDates = (page: Page) =>
  page.evaluate(() => {
    const d = new Date();
    const pad = (n: number) => String(n).padStart(2, "0");
    const today = `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())}`;
    return { from: `${today.slice(0, 8)}01`, to: today };
  });

describe.skipIf(!standinUrl)("transport: fleet", () => {
  const session = useSignedInBrowser(baseUrl, standinUrl!);

  it("adds a tracked vehicle, its document and expense, opens its page and deactivates it", async () => {
    const { page } = session;
    await addVehicle(page, "B 77 FLT", true);
    const row = page.getByTestId("vehicle-row").filter({ hasText: "B 77 FLT" });
    await row.getByRole("button", { name: "Costuri" }).click();
    const drawer = page.getByRole("dialog", { name: "Costuri vehicul · B 77 FLT" });
    await drawer.getByText("Niciun cost încă.").waitFor();
    await drawer.getByRole("tab", { name: "Documente" }).click();
    await drawer.getByRole("button", { name: "Adaugă" }).click();
    await drawer.getByLabel("Valabil până la *").fill("2027-06-30");
    await drawer.getByLabel("Nr. document").fill("ITP-77");
    await drawer.getByLabel("Cost (RON)").fill("180");
    await drawer.getByRole("button", { name: "Salvează" }).click();
    await page.getByText("Document adăugat.").waitFor();
    await drawer.getByTestId("drawer-document").filter({ hasText: "până la 2027-06-30" }).waitFor();
    await drawer.getByRole("tab", { name: "Cheltuieli" }).click();
    await drawer.getByRole("button", { name: "Adaugă" }).click();
    await drawer.getByLabel("Sumă (RON)").fill("420.5");
    await drawer.getByLabel("Descriere").fill("RCA anual");
    await drawer.getByRole("button", { name: "Salvează" }).click();
    await page.getByText("Cheltuială adăugată.").waitFor();
    const summary = drawer.getByTestId("cost-summary");
    await summary.getByText("600.50 RON").waitFor();
    await summary.getByText("Asigurare (RCA/CASCO)").waitFor();
    await summary.getByText("ITP", { exact: true }).waitFor();
    await page.keyboard.press("Escape");

    const href = await row.getByRole("link", { name: "B 77 FLT" }).getAttribute("href");
    await page.goto(`${baseUrl}${href}/`);
    await page.getByRole("heading", { name: "B 77 FLT" }).waitFor();
    await page.getByText("Documente (1)").waitFor();
    await page.getByText("0 km").waitFor();

    await open(page, "/transport/flota", page.getByRole("button", { name: "Adaugă vehicul" }));
    await row.getByRole("button", { name: "Dezactivează B 77 FLT" }).click();
    await confirm(page);
    await page.getByText("Vehicul dezactivat.").waitFor();
    await row.getByText("Inactiv").waitFor();
    await expect(row.getByRole("button", { name: "Dezactivează B 77 FLT" }).count()).resolves.toBe(0);
  });

  it("draws a marker per positioned vehicle, moves it in place and stops polling on Manual", async () => {
    const { page } = session;
    const tiles: string[] = [];
    await page.route(TILES, (route) => {
      tiles.push(route.request().url());
      return route.fulfill({ status: 200, contentType: "image/png", headers: { "Access-Control-Allow-Origin": "*" }, body: tilePng() });
    });
    await addVehicle(page, "B <7> X", true);
    const live: Request[] = [];
    page.on("request", (r) => r.url().includes("/transport/flota/live") && live.push(r));
    // The page's timers run on a clock the test can move; until then time passes as usual.
    await page.clock.install();
    await open(page, "/transport/harta", page.getByRole("button", { name: "Reîmprospătează" }));
    await page.getByText("5 vehicule cu semnal · 2 în mișcare").waitFor();
    const markers = page.getByTestId("vehicle-marker");
    await expect.poll(() => markers.count()).toBe(4);
    await expect.poll(() => tiles.length).toBeGreaterThan(0);
    await page.locator(".maplibregl-ctrl-zoom-in").waitFor();

    const moving = page.locator('[data-testid="vehicle-marker"][data-vehicle-id="1"]');
    const stopped = page.locator('[data-testid="vehicle-marker"][data-vehicle-id="2"]');
    await moving.evaluate((el) => el.setAttribute("data-original", "yes"));
    const before = { moving: await moving.evaluate((el) => el.style.transform), stopped: await stopped.evaluate((el) => el.style.transform) };
    await page.getByRole("radio", { name: "5s", exact: true }).click();
    const next = live.length;
    await expect.poll(() => live.length, { timeout: 15_000 }).toBeGreaterThan(next);
    await expect.poll(() => moving.evaluate((el) => el.style.transform), { timeout: 10_000 }).not.toBe(before.moving);
    // The same element moved, and the view stayed where it was: a standing vehicle keeps its spot.
    await expect(moving.getAttribute("data-original")).resolves.toBe("yes");
    await expect(stopped.evaluate((el) => el.style.transform)).resolves.toBe(before.stopped);

    await page.getByRole("radio", { name: "Manual" }).click();
    const refreshed = page.waitForResponse((r) => r.url().includes("/transport/flota/live"));
    await page.getByRole("button", { name: "Reîmprospătează" }).click();
    await refreshed;
    const afterManual = live.length;
    // Twice the 5 s interval that was on before fires every timer due in it; the next click's answer
    // then comes after any request those timers would have sent.
    await page.clock.runFor(10_000);
    const clicked = page.waitForResponse((r) => r.url().includes("/transport/flota/live"));
    await page.getByRole("button", { name: "Reîmprospătează" }).click();
    await clicked;
    expect(live.length).toBe(afterManual + 1);

    const tagged = page.getByTestId("live-row").filter({ hasText: "B <7> X" });
    await tagged.waitFor();
    const own = page.locator('[data-testid="vehicle-marker"][title="B <7> X"]');
    await own.click();
    const popup = page.locator(".maplibregl-popup-content strong");
    await expect(popup.textContent()).resolves.toBe("B <7> X");
    await expect(popup.evaluate((el) => el.childElementCount)).resolves.toBe(0);
    await page.unroute(TILES);
  });
});

describe.skipIf(!standinUrl)("transport: hours, shipments, planning and upkeep", () => {
  const session = useSignedInBrowser(baseUrl, standinUrl!);

  it("recomputes the hours, corrects a day and uploads a tachograph file", async () => {
    const { page } = session;
    await open(page, "/transport/ore-conducere", page.getByRole("button", { name: "Recalculează din telemetrie" }));
    await page.getByText("șoferi cu atenționări/încălcări de program.").waitFor();
    await page.getByRole("button", { name: "Recalculează din telemetrie" }).click();
    await page.getByText("Ore recalculate din telemetrie.").waitFor();
    await page.getByRole("button", { name: "Corectează Sorin Lazăr" }).click();
    const dialog = page.getByRole("dialog", { name: "Ore conducere — Sorin Lazăr" });
    await dialog.getByLabel("Minute conducere").fill("600");
    await dialog.getByRole("button", { name: "Salvează" }).click();
    await page.getByText("Ore actualizate.").waitFor();
    const card = page.getByTestId("hours-card").filter({ hasText: "Sorin Lazăr" });
    await card.getByText("10h / 9h").waitFor();
    await card.getByText("Încălcare").waitFor();

    await open(page, "/transport/tahograf", page.getByRole("button", { name: "Încarcă DDD manual" }));
    await page.getByTestId("tacho-row").filter({ hasText: "Vasile Marin" }).getByText("Depășit (5z)").waitFor();
    await page.getByRole("button", { name: "Încarcă DDD manual" }).click();
    const upload = page.getByRole("dialog", { name: "Încărcare manuală fișier tahograf (DDD)" });
    await upload.getByLabel("Nr. card șofer (opțional)").fill("RO1000000000001");
    // A driver card download: the card's identification block as the file starts with it.
    const ddd = Buffer.concat([Buffer.from([0x76, 0x21, 0x00, 0x02]), Buffer.from("RO1000000000001", "latin1"), Buffer.alloc(64, 0x20)]);
    await upload.getByLabel("Fișier .ddd / .tgd / .v1b").setInputFiles({ name: "C_20261218_RO1000000000001.ddd", mimeType: "application/octet-stream", buffer: ddd });
    await upload.getByRole("button", { name: "Încarcă" }).click();
    await page.getByText("Fișier DDD încărcat.").waitFor();
    await page.getByTestId("tacho-row").filter({ hasText: "Vasile Marin" }).getByText("28 zile").waitFor();
  });

  it("groups goods and two trips in a shipment, then picks, packs and ships on a trip", async () => {
    const { page } = session;
    await open(page, "/transport/expeditii", page.getByRole("button", { name: "Expediție nouă" }));
    await page.getByRole("button", { name: "Expediție nouă" }).click();
    await page.getByLabel("Cod expediție *").fill("EXP-E2E-1");
    await page.getByRole("button", { name: "Creează" }).click();
    await page.getByText("Expediție creată.").waitFor();
    await page.getByTestId("shipment-row").filter({ hasText: "EXP-E2E-1" }).click();
    const dialog = page.getByRole("dialog", { name: "Expediția EXP-E2E-1" });
    await dialog.getByText("Nicio linie încă.").waitFor();
    await dialog.getByLabel("Descriere").fill("Ciment");
    await dialog.getByLabel("kg").fill("2000");
    await dialog.getByLabel("paleți").fill("4");
    await dialog.getByRole("button", { name: "Adaugă" }).click();
    await dialog.getByText("Ciment · 2000 kg · 4 paleți").waitFor();
    for (const code of ["TR-2026-0005", "TR-2026-0006"]) {
      await dialog.getByLabel("Atașează cursă").selectOption({ label: code });
      await dialog.getByRole("button", { name: "Atașează" }).click();
      await dialog.getByTestId("trip-chip").filter({ hasText: code }).waitFor();
    }
    // 1,132 RON of trip costs over 2 t and 4 pallets.
    await dialog.getByText("1132.00 RON").waitFor();
    await dialog.getByText("566.00 RON").waitFor();
    await dialog.getByText("283.00 RON").waitFor();
    await dialog.getByRole("button", { name: "Închide" }).last().click();

    await open(page, "/transport/expeditii/pick-pack", page.getByLabel("Expediție"));
    await page.getByLabel("Expediție").selectOption({ label: "EXP-E2E-1" });
    await page.getByLabel("Produs").selectOption({ label: "CIM-40 · Ciment Portland 40kg" });
    await page.getByLabel("Gestiune").selectOption({ label: "PRINC · Depozit principal" });
    await page.getByLabel("Cantitate").fill("5");
    await page.getByRole("button", { name: "Adaugă" }).click();
    await page.getByText("Sarcină de culegere adăugată.").waitFor();
    await page.getByLabel("Cursă la expediere (opțional)").selectOption({ label: "TR-2026-0005" });
    const task = page.getByTestId("pick-task").filter({ hasText: "CIM-40" });
    const available = Number(await task.locator("td").nth(3).textContent());
    for (const [button, toast] of [
      ["Culege", "Marfă culeasă."],
      ["Ambalează", "Marfă ambalată."],
      ["Expediază", "Expediat — stoc descărcat."],
    ]) {
      await task.getByRole("button", { name: button }).click();
      await page.getByText(toast).first().waitFor();
    }
    await task.getByText("Stoc descărcat").waitFor();
    await expect.poll(async () => Number(await task.locator("td").nth(3).textContent())).toBe(available - 5);
  });

  it("converts a quote into a trip, reads an order PDF and optimises a route", async () => {
    const { page } = session;
    await open(page, "/transport/devize", page.getByRole("button", { name: "Deviz nou" }));
    await page.getByRole("button", { name: "Deviz nou" }).click();
    const form = page.getByRole("dialog", { name: "Deviz nou" });
    await form.getByLabel("Cod deviz *").fill("DEV-E2E-9");
    await form.getByLabel("Cost estimat").fill("850");
    await form.getByLabel("Preț ofertat").fill("1000");
    await form.getByText("Marjă estimată: 15.0%").waitFor();
    await form.getByRole("button", { name: "Creează" }).click();
    await page.getByText("Deviz creat.").waitFor();
    const row = page.getByTestId("quote-row").filter({ hasText: "DEV-E2E-9" });
    await row.getByRole("button", { name: "În cursă" }).click();
    await page.getByText("Convertit în cursa TR-E2E-9.").waitFor();
    await row.getByText("Convertit").waitFor();
    await open(page, "/transport/curse", page.getByRole("button", { name: "Cursă nouă" }));
    await page.getByTestId("trip-row").filter({ hasText: "TR-E2E-9" }).waitFor();

    const pdf = await PDFDocument.create();
    const font = await pdf.embedFont(StandardFonts.Helvetica);
    const sheet = pdf.addPage([595, 842]);
    ["Comanda transport", "Client: Alfa Logistic SRL", "Incarcare: Arad, RO", "Descarcare: Linz, AT", "Marfa: Piese auto", "Pret: 1850 EUR", "Referinta: PO-4471"].forEach((line, i) =>
      sheet.drawText(line, { x: 50, y: 780 - i * 20, size: 12, font }),
    );
    await open(page, "/transport/import-comenzi", page.getByRole("button", { name: "Extrage cu AI" }));
    await page.getByLabel("Încarcă PDF / fișier").setInputFiles({ name: "comanda.pdf", mimeType: "application/pdf", buffer: Buffer.from(await pdf.save()) });
    await page.getByText("Comandă extrasă cu lom-extract-1.").waitFor();
    await expect(page.getByLabel("Client", { exact: true }).inputValue()).resolves.toBe("Alfa Logistic SRL");
    await expect(page.getByLabel("Oraș descărcare").inputValue()).resolves.toBe("Linz");
    await expect(page.getByLabel("Referință").inputValue()).resolves.toBe("PO-4471");

    await open(page, "/transport/optimizare-rute", page.getByLabel("Cursă"));
    await page.getByLabel("Cursă").selectOption({ label: "TR-2026-0005" });
    await page.getByRole("button", { name: "Optimizează ruta" }).click();
    await page.getByText("Rută optimizată.").waitFor();
    const result = page.getByTestId("route-result");
    await result.getByText("Estimare offline").waitFor();
    await expect(result.getByTestId("route-leg").count()).resolves.toBe(2);
    await result.getByTestId("route-leg").first().getByText("Brașov, Zona Industrială → Bacău, Depozit Est").waitFor();
  });

  it("gives a manual part's description a usable width in both maintenance dialogs", async () => {
    const { page } = session;
    await page.setViewportSize({ width: 1024, height: 700 });
    try {
      await open(page, "/transport/mentenanta", page.getByRole("button", { name: "Plan nou" }));
      const dialogs = [
        [page.getByRole("button", { name: "Intervenție nouă" }), page.getByRole("dialog", { name: "Intervenție nouă" })],
        [
          page.getByTestId("plan-alert").filter({ hasText: "B 101 LOM" }).getByRole("button", { name: "Marchează efectuat →" }),
          page.getByRole("dialog", { name: "Mentenanță efectuată — B 101 LOM" }),
        ],
      ] as const;
      for (const [opener, dialog] of dialogs) {
        await opener.click();
        await dialog.getByRole("button", { name: "Piesă manuală" }).click();
        const width = (await dialog.getByLabel("Descriere piesă").boundingBox())!.width;
        expect(width).toBeGreaterThan(200);
        await page.keyboard.press("Escape");
        await dialog.waitFor({ state: "hidden" });
      }
    } finally {
      await page.setViewportSize({ width: 1400, height: 900 });
    }
  });

  it("completes a plan with a stock part, imports a card statement and reads both reports", async () => {
    const { page } = session;
    await open(page, "/transport/mentenanta", page.getByRole("button", { name: "Plan nou" }));
    await page.getByTestId("plan-alert").filter({ hasText: "B 101 LOM" }).getByRole("button", { name: "Marchează efectuat →" }).click();
    const dialog = page.getByRole("dialog", { name: "Mentenanță efectuată — B 101 LOM" });
    await dialog.getByLabel("Gestiune service").selectOption({ label: "SRV-1 · Service flotă" });
    await dialog.getByRole("button", { name: "Filtru aer camion · 8 buc" }).click();
    await dialog.getByText("Total piese: 35,50 RON").waitFor();
    await dialog.getByRole("button", { name: "Salvează" }).click();
    await page.getByText("Mentenanță înregistrată.").waitFor();
    await page.getByRole("tab", { name: "Istoric intervenții" }).click();
    const chip = page.getByTestId("history-row").first().getByText("Filtru aer camion ×1");
    await chip.waitFor();
    await expect(chip.getAttribute("data-stock")).resolves.toBe("true");

    await open(page, "/transport/combustibil", page.getByRole("tab", { name: "Import CSV" }));
    await page.getByRole("tab", { name: "Import CSV" }).click();
    const csv = "Data;Țară;Stație;Produs;Litri;Preț;Total;Card;Km\n2026-12-10 08:15;RO;OMV Sibiu;Diesel;400;7,5;3000;7000123400001;412000\n2026-12-10 11:40;HU;MOL Győr;Diesel;950;1,6;1520;7000123400001;\n";
    await page.getByLabel("Fișier CSV").setInputFiles({ name: "extras.csv", mimeType: "text/csv", buffer: Buffer.from(csv, "utf8") });
    await expect.poll(() => page.getByLabel("Conținut CSV").inputValue()).toBe(csv);
    await page.getByRole("button", { name: "Importă" }).click();
    await page.getByText("Import: 2 noi, 0 dubluri, 1 suspecte.").waitFor();
    await page.getByRole("tab", { name: "Alimentări" }).click();
    const suspect = page.getByTestId("fuel-txn").filter({ hasText: "MOL Győr" });
    await expect(suspect.getAttribute("class")).resolves.toContain("bg-amber-50");

    const { from, to } = await localDates(page);
    const consumption = page.waitForRequest((r) => r.url().includes(`/rapoarte/consum?date_from=${from}&date_to=${to}`));
    await page.getByRole("tab", { name: "Consum normat" }).click();
    await consumption;
    const excise = page.waitForRequest((r) => r.url().includes(`/rapoarte/acciza?date_from=${from}&date_to=${to}`));
    await page.getByRole("tab", { name: "Recuperare acciză" }).click();
    await excise;
    await page.getByText(/Total estimat rambursabil: /).waitFor();
  });
});
