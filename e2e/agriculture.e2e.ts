import { mkdtempSync, readFileSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import jsQR from "jsqr";
import { PNG } from "pngjs";
import type { Locator, Page, Request } from "playwright-core";
import { afterAll, beforeAll, describe, expect, inject, it } from "vitest";
import { openBrowser, type BrowserSession } from "./support/chromium";
import { builtPages, resizedFaults, visitFaults } from "./support/page-checks";
import { signInThroughService, waitForHydration, waitForSignedInPage } from "./support/session";

const baseUrl = inject("baseUrl");
const standinUrl = inject("standinUrl");

// A transparent 1 × 1 PNG for every outside tile.
const BLANK_PNG = Buffer.from("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR4nGNgYGBgAAAABQABpfZFQAAAAABJRU5ErkJggg==", "base64");
const OUTSIDE = ["https://tile.openstreetmap.org/", "https://server.arcgisonline.com/", "https://nominatim.openstreetmap.org/"];

async function click(target: Locator) {
  await waitForHydration(target);
  await target.click();
}

async function open(page: Page, path: string, heading: string | RegExp) {
  await page.goto(`${baseUrl}${path}`);
  await waitForSignedInPage(page);
  await page.getByRole("heading", { level: 1, name: heading }).waitFor();
}

describe.skipIf(!standinUrl)("agriculture against the stand-in", () => {
  let session: BrowserSession;
  const requests: Request[] = [];
  const posted: Array<{ url: string; body: unknown }> = [];

  beforeAll(async () => {
    await fetch(`${standinUrl}/__reset`, { method: "POST" });
    // WebGL on the software renderer, for the map.
    session = await openBrowser({ width: 1400, height: 900 }, ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist"]);
    const { context, page } = session;
    await context.route("https://tile.openstreetmap.org/**", (route) => route.fulfill({ status: 200, contentType: "image/png", body: BLANK_PNG }));
    await context.route("https://server.arcgisonline.com/**", (route) => route.fulfill({ status: 200, contentType: "image/png", body: BLANK_PNG }));
    await context.route("https://nominatim.openstreetmap.org/**", (route) =>
      route.fulfill({ status: 200, contentType: "application/json", body: JSON.stringify([{ lat: "46.77", lon: "23.6", boundingbox: ["46.70", "46.85", "23.50", "23.70"] }]) }),
    );
    context.on("request", (request) => {
      requests.push(request);
      if (request.method() === "POST" && request.url().includes("/agricultura/")) posted.push({ url: request.url(), body: request.postDataJSON() });
    });
    await signInThroughService(page, baseUrl, standinUrl!);
    await page.goto(`${baseUrl}/agricultura/dashboard`);
    await waitForSignedInPage(page);
    const menuButton = page.getByRole("button", { name: "Meniul utilizatorului" });
    await click(menuButton);
    await page.getByRole("menu").getByRole("menuitem", { name: "Agro Demo SRL" }).click();
    await page.getByRole("menu").waitFor({ state: "hidden" });
    await page.getByText("Agro Demo SRL", { exact: true }).first().waitFor();
    await page.waitForLoadState("networkidle");
  });
  afterAll(async () => {
    await session?.close();
  });

  it("draws a contour on the map and saves its closed polygon and area, imports GeoJSON and KML files, and shows the map view", async () => {
    const { page } = session;
    await open(page, "/agricultura/parcele", "Parcele");
    await page.getByTestId("parcel-row").first().waitFor();
    await click(page.getByRole("button", { name: "Adaugă parcelă" }));
    const dialog = page.getByRole("dialog");
    await click(dialog.getByRole("button", { name: "Desenează contur" }));
    await dialog.locator('[data-testid="farm-map"][data-loaded="true"]').waitFor({ state: "attached" });
    const canvas = dialog.locator("canvas.maplibregl-canvas");
    const box = (await canvas.boundingBox())!;
    for (const [x, y] of [
      [0.4, 0.4],
      [0.6, 0.4],
      [0.6, 0.6],
      [0.4, 0.6],
    ])
      await canvas.click({ position: { x: box.width * x, y: box.height * y } });
    await dialog.getByText("Click pe hartă pentru a adăuga vârfuri (4)").waitFor();
    await dialog.getByRole("button", { name: "Termină" }).click();
    const shown = (await dialog.getByTestId("drawn-area").textContent())!;
    await dialog.getByLabel("Nume *").fill("Desenată");
    await dialog.getByRole("button", { name: "Salvează" }).click();
    await page.getByText("Parcelă adăugată.").waitFor();
    const saved = posted.find((p) => p.url.endsWith("/agricultura/parcele"))!.body as { boundary: { coordinates: number[][][] }; area_ha: number };
    const ring = saved.boundary.coordinates[0];
    expect(ring).toHaveLength(5);
    expect(ring[4]).toEqual(ring[0]);
    expect(`${saved.area_ha.toFixed(2)} ha`).toBe(shown);

    const dir = mkdtempSync(join(tmpdir(), "agri-"));
    const square = (lon: number) => [[lon, 46.7], [lon + 0.01, 46.7], [lon + 0.01, 46.71], [lon, 46.71], [lon, 46.7]];
    writeFileSync(join(dir, "parcele.geojson"), JSON.stringify({ type: "FeatureCollection", features: [{ type: "Feature", properties: { nume: "Geo Unu" }, geometry: { type: "Polygon", coordinates: [square(23.5)] } }] }));
    writeFileSync(
      join(dir, "parcele.KML"),
      `<?xml version="1.0"?><kml xmlns="http://www.opengis.net/kml/2.2"><Document><Placemark><name>Kml Doi</name><Polygon><outerBoundaryIs><LinearRing><coordinates>${square(23.6).map((p) => `${p[0]},${p[1]},0`).join(" ")}</coordinates></LinearRing></outerBoundaryIs></Polygon></Placemark></Document></kml>`,
    );
    for (const name of ["parcele.geojson", "parcele.KML"]) {
      const chooser = page.waitForEvent("filechooser");
      await page.getByText("Import parcele (GeoJSON/KML)").click();
      await (await chooser).setFiles(join(dir, name));
      await page.getByText("1 parcele importate.").waitFor();
      await page.getByText("1 parcele importate.").waitFor({ state: "detached" });
    }
    await page.getByTestId("parcel-row").filter({ hasText: "Kml Doi" }).waitFor();
    await page.getByTestId("parcel-row").filter({ hasText: "Geo Unu" }).waitFor();

    await click(page.getByRole("button", { name: "Hartă", exact: true }));
    await page.locator('[data-testid="farm-map"][data-loaded="true"]').waitFor({ state: "attached" });
    await page.locator(".farm-map-label", { hasText: "Lanul Mare" }).waitFor();
    await page.getByRole("button", { name: "Caută", exact: true }).waitFor();
    await page.getByLabel("Caută adresă").fill("Apahida");
    await page.getByRole("button", { name: "Caută", exact: true }).click();

    await click(page.getByRole("button", { name: /^Straturi oficiale$/ }).first());
    const overlays = page.getByRole("dialog");
    await overlays.getByText("Niciun strat adăugat.").waitFor();
    await overlays.getByLabel("Nume").fill("OCPI Cluj");
    await overlays.getByLabel("URL serviciu WMS").fill("https://ocpi.example/wms");
    await overlays.getByRole("button", { name: "Adaugă strat" }).click();
    await page.getByText("Strat adăugat.", { exact: true }).waitFor();
    await overlays.getByTestId("overlay-row").filter({ hasText: "OCPI Cluj" }).waitFor();
    await overlays.getByRole("button", { name: "Elimină OCPI Cluj" }).click();
    await page.getByText("Strat eliminat.", { exact: true }).waitFor();
    await overlays.getByRole("button", { name: "Închide", exact: true }).last().click();

    const official = () => requests.filter((r) => r.url().includes("/agricultura/harta/tile/apia_lpis/"));
    await expect.poll(() => official().length, { timeout: 20_000 }).toBeGreaterThan(0);
    for (const r of official()) expect(r.headers().authorization).toMatch(/^Bearer /);
    const outside = requests.filter((r) => OUTSIDE.some((prefix) => r.url().startsWith(prefix)));
    expect(outside.length).toBeGreaterThan(0);
    for (const r of outside) expect(r.headers().authorization).toBeUndefined();
  });

  it("adds a crop and a campaign at BBCH stage 6, and shows the rotation grid and the detail panel", async () => {
    const { page } = session;
    await open(page, "/agricultura/culturi", "Culturi");
    await click(page.getByRole("tab", { name: "Catalog culturi" }));
    await click(page.getByRole("button", { name: "+ Cultură nouă" }));
    let dialog = page.getByRole("dialog");
    await dialog.getByLabel("Nume *").fill("Soia");
    await dialog.getByLabel("Categorie").selectOption("legumes");
    await dialog.getByRole("button", { name: "Salvează" }).click();
    await page.getByText("Cultură adăugată.").waitFor();
    await page.getByTestId("crop-row").filter({ hasText: "Soia" }).waitFor();

    await click(page.getByRole("tab", { name: "Campanii" }));
    await click(page.getByRole("button", { name: "+ Campanie nouă" }));
    dialog = page.getByRole("dialog");
    await dialog.getByLabel("Parcelă *").selectOption({ label: "Tarla Nouă" });
    await dialog.getByLabel("Cultură *").selectOption({ label: "Soia" });
    await dialog.getByLabel(/^Stadiu BBCH/).selectOption({ label: "6 — Înflorire" });
    await dialog.getByText("Stadiu BBCH (BBCH 60 · Înflorire)").waitFor();
    await dialog.getByRole("button", { name: "Salvează" }).click();
    await page.getByText("Campanie adăugată.").waitFor();
    const row = page.getByTestId("cycle-row").filter({ hasText: "Soia" });
    await row.getByText("BBCH 60 · Înflorire").waitFor();
    await row.getByRole("button", { name: "Soia", exact: true }).click();
    const detail = page.getByTestId("cycle-detail");
    await detail.getByText("Nicio lucrare pe această campanie.").waitFor();
    await page.keyboard.press("Escape");

    await click(page.getByRole("tab", { name: "Rotație" }));
    const grid = page.getByTestId("rotation-grid");
    await grid.getByRole("row").filter({ hasText: "Tarla Nouă" }).getByText("Soia").waitFor();
    await grid.getByRole("row").filter({ hasText: "Lanul Mare" }).getByText("Floarea-soarelui").waitFor();
  });

  it("receives a delivery at a new average cost, consumes it on a work and refuses more than the stock", async () => {
    const { page } = session;
    await open(page, "/agricultura/inputuri", "Inputuri");
    await click(page.getByRole("button", { name: "Adaugă input" }));
    let dialog = page.getByRole("dialog");
    await dialog.getByLabel("Nume *").fill("Uree 46");
    await dialog.getByLabel("Categorie").selectOption("fertilizer");
    await dialog.getByLabel("Cost unitar (RON)").fill("2");
    await dialog.getByLabel("Stoc inițial").fill("100");
    await dialog.getByLabel("Azot N %").fill("46");
    await dialog.getByRole("button", { name: "Salvează" }).click();
    await page.getByText("Input adăugat.").waitFor();
    const row = page.getByTestId("input-row").filter({ hasText: "Uree 46" });
    await row.getByText("NPK 46-0-0").waitFor();
    await row.getByRole("button", { name: "Recepție (intrare) Uree 46" }).click();
    dialog = page.getByRole("dialog");
    await dialog.getByLabel("Cantitate * (kg)").fill("100");
    await dialog.getByLabel("Preț unitar (RON)").fill("3");
    await dialog.getByRole("button", { name: "Înregistrează" }).click();
    await page.getByText("Recepție înregistrată.").waitFor();
    await row.getByTestId("input-cost").getByText("2,50 RON").waitFor();

    await open(page, "/agricultura/lucrari", "Lucrări agricole");
    await click(page.getByRole("button", { name: "Adaugă lucrare" }));
    dialog = page.getByRole("dialog");
    await dialog.getByLabel("Parcelă *").selectOption({ label: "Valea Morii" });
    await dialog.getByLabel("Campanie (opțional)").selectOption({ label: `Porumb (${new Date().getFullYear()})` });
    await dialog.getByLabel("Tip lucrare").selectOption("irrigation");
    await dialog.getByLabel("Cost manoperă (RON)").fill("100");
    await dialog.getByRole("button", { name: "Salvează" }).click();
    await page.getByText("Lucrare adăugată.").waitFor();
    await page.getByTestId("work-row").filter({ hasText: "Irigat" }).getByRole("button", { name: "Inputuri consumate" }).click();
    dialog = page.getByRole("dialog");
    await dialog.getByText("Niciun input consumat încă.").waitFor();
    await dialog.getByLabel("Input").selectOption({ label: "Uree 46 (stoc 200 kg)" });
    await dialog.getByLabel("Cantitate").fill("500");
    await dialog.getByRole("button", { name: "Adaugă" }).click();
    await page.getByText(/Stoc insuficient pentru Uree 46/).waitFor();
    await dialog.getByText("Niciun input consumat încă.").waitFor();
    await dialog.getByLabel("Input").selectOption({ label: "Uree 46 (stoc 200 kg)" });
    await dialog.getByLabel("Cantitate").fill("40");
    await dialog.getByRole("button", { name: "Adaugă" }).click();
    await dialog.getByText("Cost total lucrare: 200,00 RON (din care inputuri 100,00 RON)").waitFor();
    await dialog.getByTestId("consumed-line").getByText("Uree 46 — 40 × 2,50 RON = 100,00 RON").waitFor();
    await page.keyboard.press("Escape");

    await open(page, "/agricultura/inputuri", "Inputuri");
    const after = page.getByTestId("input-row").filter({ hasText: "Uree 46" });
    await after.getByTestId("input-stock").getByText("160 kg").waitFor();
    await after.getByRole("button", { name: "Jurnal mișcări Uree 46" }).click();
    const journal = page.getByRole("dialog");
    await expect.poll(() => journal.getByTestId("journal-row").count()).toBe(3);
    await journal.getByTestId("journal-row").first().getByText("parcelă Valea Morii").waitFor();
    await page.keyboard.press("Escape");
  });

  it("adds a machine, a tracker on it and a reading that makes it online now", async () => {
    const { page } = session;
    await open(page, "/agricultura/utilaje", "Utilaje");
    await click(page.getByRole("button", { name: "Adaugă utilaj" }));
    let dialog = page.getByRole("dialog");
    await dialog.getByLabel("Nume *").fill("Combina Nord");
    await dialog.getByLabel("Categorie").selectOption("combine");
    await dialog.getByRole("button", { name: "Salvează" }).click();
    await page.getByText("Utilaj adăugat.").waitFor();

    await open(page, "/agricultura/senzori", "Senzori IoT & tracking");
    await click(page.getByRole("button", { name: "Adaugă senzor" }));
    dialog = page.getByRole("dialog");
    await dialog.getByLabel("Nume *").fill("GPS combină");
    await dialog.getByLabel("Tip senzor").selectOption("gps_tracker");
    await dialog.getByLabel(/^Utilaj/).selectOption({ label: "Combina Nord" });
    await dialog.getByRole("button", { name: "Salvează" }).click();
    await page.getByText("Senzor adăugat.").waitFor();
    const row = page.getByTestId("sensor-row").filter({ hasText: "GPS combină" });
    await row.getByRole("cell", { name: "Utilaj · Combina Nord", exact: true }).waitFor();
    await row.getByTestId("sensor-state").getByText("Offline").waitFor();
    await row.getByRole("button", { name: "Înregistrează citire GPS combină" }).click();
    dialog = page.getByRole("dialog");
    await dialog.getByLabel("Latitudine *").fill("46.7712");
    await dialog.getByLabel("Longitudine *").fill("23.6236");
    await dialog.getByRole("button", { name: "Salvează citirea" }).click();
    await page.getByText("Citire înregistrată.").waitFor();
    await row.getByText("46.77120, 23.62360").waitFor();
    await row.getByTestId("sensor-state").getByText("Online").waitFor();
    await row.getByTestId("sensor-age").getByText("acum", { exact: true }).waitFor();
  });

  it("links the dashboard tiles, sends the chosen year and colours the treatment register", async () => {
    const { page } = session;
    await open(page, "/agricultura/dashboard", "Agricultură — tablou de bord");
    await expect.poll(() => page.getByTestId("agri-tile").count()).toBe(8);
    await page.getByTestId("agri-tile").filter({ hasText: "Parcele active" }).getByText("7").waitFor();
    await page.getByText("Lanul Mare:").waitFor();
    await click(page.getByTestId("agri-tile").filter({ hasText: "Inputuri sub stoc minim" }));
    await page.waitForURL(/\/agricultura\/inputuri/);

    await open(page, "/agricultura/costuri", "Rapoarte");
    await page.getByTestId("cost-row").first().waitFor();
    const year = String(new Date().getFullYear());
    const asked = page.waitForRequest((r) => r.url().includes(`/agricultura/rapoarte/costuri-campanii?season_year=${year}`));
    await page.getByLabel("An", { exact: true }).selectOption(year);
    await asked;
    await click(page.getByRole("tab", { name: "Registru tratamente" }));
    const cell = page.getByTestId("treatment-row").first().getByTestId("safe-date");
    await cell.waitFor();
    expect(await cell.getAttribute("data-ahead")).toBe("yes");
    expect(await cell.getAttribute("class")).toContain("text-red-700");
  });

  it("chooses the parcels for weather and satellite, draws the chart, and a company without imagery is told so", async () => {
    const { page } = session;
    await open(page, "/agricultura/meteo", "Meteo & alerte");
    await expect.poll(() => page.getByTestId("weather-day").count()).toBe(7);
    expect(await page.getByLabel("Parcelă").inputValue()).toBe("1");
    await page.getByRole("option", { name: "Pășunea Veche (fără coordonate)" }).waitFor({ state: "attached" });

    await open(page, "/agricultura/satelit", "Monitorizare satelitară");
    await page.getByTestId("index-chart").locator("svg.recharts-surface").waitFor();
    await page.getByTestId("index-latest").waitFor();
    await page.getByRole("option", { name: "Tarla Nouă (fără contur)" }).waitFor({ state: "attached" });

    const menuButton = page.getByRole("button", { name: "Meniul utilizatorului" });
    await click(menuButton);
    await page.getByRole("menu").getByRole("menuitem", { name: "Demo Construct SRL" }).click();
    await page.getByRole("menu").waitFor({ state: "hidden" });
    await page.getByText("Monitorizare satelitară indisponibilă").waitFor();
    await click(page.getByRole("button", { name: "Meniul utilizatorului" }));
    await page.getByRole("menu").getByRole("menuitem", { name: "Agro Demo SRL" }).click();
    await page.getByRole("menu").waitFor({ state: "hidden" });
  });

  it("adds a lot, downloads its QR and opens the passport signed out", async () => {
    const { page, browser } = session;
    await open(page, "/agricultura/trasabilitate", "Trasabilitate");
    await click(page.getByRole("button", { name: "Adaugă lot" }));
    const dialog = page.getByRole("dialog");
    await dialog.getByLabel("Campanie (cultură × parcelă) *").selectOption({ label: `Grâu · Lanul Mare (${new Date().getFullYear()})` });
    await dialog.getByLabel("Cod lot *").fill("LOT-E2E-1");
    await dialog.getByLabel("Cantitate").fill("1200");
    await dialog.getByRole("button", { name: "Salvează" }).click();
    await page.getByText("Lot adăugat.").waitFor();
    await page.getByTestId("lot-row").filter({ hasText: "LOT-E2E-1" }).getByRole("button", { name: "Cod QR / pașaport LOT-E2E-1" }).click();
    await page.getByTestId("lot-qr").waitFor();
    const download = page.waitForEvent("download");
    await page.getByRole("button", { name: "Descarcă QR" }).click();
    const file = await download;
    expect(file.suggestedFilename()).toBe("QR-LOT-E2E-1.png");
    const image = PNG.sync.read(readFileSync(await file.path()));
    const link = jsQR(new Uint8ClampedArray(image.data), image.width, image.height)!.data;
    expect(link.startsWith(`${new URL(baseUrl).origin}/t/`)).toBe(true);

    const anonymous = await browser.newContext({ locale: "ro-RO" });
    const passport = await anonymous.newPage();
    await passport.goto(link);
    await passport.getByRole("heading", { level: 1, name: /Grâu/ }).waitFor();
    await passport.getByText("Verificare necesară").waitFor();
    await passport.getByText("Lot LOT-E2E-1 · Agro Demo SRL").waitFor();
    await passport.getByText(/Tratament fitosanitar/).waitFor();
    await passport.getByText(/PHI 35 zile \(recoltare sigură din/).waitFor();
    await anonymous.close();
  });

  // The company with data fills the tables that an empty company leaves short: the same checks as
  // every page's, at the window's minimum size (then resized to the common laptop screens) and at
  // the usual one.
  const sizes = [
    { width: 1024, height: 700, resized: [{ width: 1280, height: 800 }, { width: 1366, height: 768 }] },
    { width: 1400, height: 900, resized: [] },
  ];
  const visits = sizes.flatMap((size) => builtPages().filter((path) => path.startsWith("/agricultura/")).map((path) => ({ ...size, path })));
  it("finds the agriculture pages", () => {
    expect(visits.map((v) => v.path)).toEqual(expect.arrayContaining(["/agricultura/inputuri", "/agricultura/parcele", "/agricultura/costuri"]));
  });
  it.each(visits)("$path with its data at $width × $height loads with no fault, no sideways scroll and nothing hidden", async ({ width, height, resized, path }) => {
    const { page } = session;
    await page.setViewportSize({ width, height });
    const { faults, sideways, layout } = await visitFaults(page, `${baseUrl}${path}`);
    expect(faults).toEqual([]);
    expect(sideways).toBeLessThanOrEqual(0);
    expect(layout).toEqual([]);
    for (const other of resized) {
      const found = await resizedFaults(page, other);
      expect({ ...other, sideways: Math.max(0, found.sideways), layout: found.layout }).toEqual({ ...other, sideways: 0, layout: [] });
    }
  });
});
