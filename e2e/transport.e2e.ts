import type { Page } from "playwright-core";
import { describe, expect, inject, it } from "vitest";
import { openBrowser } from "./support/chromium";
import { faultsDuring } from "./support/page-checks";
import { signInThroughService, useSignedInBrowser, waitForHydration } from "./support/session";

const baseUrl = inject("baseUrl");
const standinUrl = inject("standinUrl");

// A real 1×1 PNG for the proof of delivery.
const PNG = Buffer.from("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==", "base64");

async function open(page: Page, path: string, ready: (page: Page) => ReturnType<Page["getByRole"]>): Promise<void> {
  await page.goto(`${baseUrl}${path}`);
  await waitForHydration(ready(page));
}

const tripRow = (page: Page, code: string) => page.getByTestId("trip-row").filter({ hasText: code });
const openTrips = (page: Page) => open(page, "/transport/curse", (p) => p.getByRole("button", { name: "Cursă nouă" }));

describe.skipIf(!standinUrl)("transport: dispatch", () => {
  const session = useSignedInBrowser(baseUrl, standinUrl!);

  it("creates a trip, allocates it from the list and tracks it", async () => {
    const { page } = session;
    await openTrips(page);
    await page.getByText("9 curse").waitFor();
    await page.getByRole("button", { name: "Cursă nouă" }).click();
    await page.getByLabel("Cod cursă *").fill("TR-E2E-1");
    await page.getByLabel("Origine").fill("Arad");
    await page.getByLabel("Destinație").fill("Deva");
    await page.getByRole("button", { name: "Creează" }).click();
    await page.getByText("Cursă creată.").waitFor();
    await tripRow(page, "TR-E2E-1").getByText("Arad → Deva").waitFor();

    await tripRow(page, "TR-E2E-1").getByRole("button", { name: "Alocă" }).click();
    const dialog = page.getByRole("dialog", { name: "Alocă cursa TR-E2E-1" });
    // The service's best pair is chosen for the dispatcher.
    await dialog.getByRole("option", { name: /B 101 LOM/, selected: true }).waitFor();
    await dialog.getByRole("option", { name: /Vasile Marin/, selected: true }).waitFor();
    await dialog.getByRole("button", { name: "Alocă" }).click();
    await page.getByText("Cursă alocată.").waitFor();
    await tripRow(page, "TR-E2E-1").getByText("Alocată").waitFor();

    await tripRow(page, "TR-E2E-1").getByRole("button", { name: "Tracking" }).click();
    const tracking = page.getByRole("dialog", { name: "Tracking — TR-E2E-1" });
    await tracking.getByText("Vehiculul nu a transmis încă poziții.").waitFor();
    await tracking.getByText("Alocare").waitFor();
    await tracking.getByRole("button", { name: "Închide" }).last().click();
  });

  it("allocates on the board after a blocking check and a change of pair", async () => {
    const { page } = session;
    await open(page, "/transport/dispecerat", (p) => p.getByTestId("board-trip").filter({ hasText: "TR-2026-0002" }).getByRole("button", { name: "Alocă" }));
    await page.getByTestId("board-trip").filter({ hasText: "TR-2026-0002" }).getByRole("button", { name: "Alocă" }).click();
    const dialog = page.getByRole("dialog", { name: "Alocă cursa TR-2026-0002" });
    await dialog.getByText("⚠ Marfă ADR — necesită vehicul + șofer cu certificat ADR.").waitFor();
    await dialog.getByLabel("Vehicul").selectOption("5");
    await dialog.getByLabel("Șofer").selectOption("1");
    await dialog.getByRole("button", { name: "Verifică disponibilitate & conformitate" }).click();
    await dialog.getByText("Vehiculul B 505 LOM nu are dotare ADR pentru marfă periculoasă.").waitFor();
    await expect(dialog.getByRole("button", { name: "Alocă" }).isDisabled()).resolves.toBe(true);
    await dialog.getByLabel("Vehicul").selectOption("1");
    await expect(dialog.getByTestId("preflight-result").count()).resolves.toBe(0);
    await dialog.getByRole("button", { name: "Alocă" }).click();
    await page.getByText("Cursa TR-2026-0002 alocată.").waitFor();
    // The board drops the trip once its fresh read is drawn.
    await page.getByTestId("board-trip").filter({ hasText: "TR-2026-0002" }).waitFor({ state: "detached" });
  });

  it("opens a trip by its link and again after a reload", async () => {
    const { page } = session;
    await openTrips(page);
    await tripRow(page, "TR-2026-0005").getByRole("link", { name: "TR-2026-0005" }).click();
    await page.getByRole("heading", { name: "TR-2026-0005" }).waitFor();
    await page.getByText("Brașov  →  Iași").waitFor();
    await page.getByText("Opriri (3)").waitFor();
    await page.reload();
    await page.getByRole("heading", { name: "TR-2026-0005" }).waitFor();
    await page.getByText("Alfa Distribution SRL").waitFor();
  });
});

describe.skipIf(!standinUrl)("transport: a trip's views after a write from the list", () => {
  const session = useSignedInBrowser(baseUrl, standinUrl!);

  it("shows the trip allocated from the list when it is opened again within a minute", async () => {
    const { page } = session;
    await openTrips(page);
    await tripRow(page, "TR-2026-0001").getByRole("link", { name: "TR-2026-0001" }).click();
    await page.getByRole("heading", { name: "TR-2026-0001" }).waitFor();
    const vehicle = page.getByRole("main").getByText("Vehicul", { exact: true }).locator("..");
    await page.getByRole("main").getByText("Ciornă").first().waitFor();
    await vehicle.getByText("—").waitFor();

    await page.goBack();
    await page.getByRole("button", { name: "Cursă nouă" }).waitFor();
    await tripRow(page, "TR-2026-0001").getByRole("button", { name: "Costuri" }).click();
    const costs = page.getByRole("dialog", { name: "Costuri & profit — TR-2026-0001" });
    await costs.getByLabel("Sumă").fill("80");
    await costs.getByRole("button", { name: "Adaugă" }).click();
    await page.getByText("Cost adăugat.").waitFor();
    await costs.getByRole("button", { name: "Închide" }).last().click();
    await tripRow(page, "TR-2026-0001").getByRole("button", { name: "Alocă" }).click();
    const dialog = page.getByRole("dialog", { name: "Alocă cursa TR-2026-0001" });
    await dialog.getByRole("option", { name: /B 101 LOM/, selected: true }).waitFor();
    await dialog.getByRole("button", { name: "Alocă" }).click();
    await page.getByText("Cursă alocată.").waitFor();

    // Well within the minute the detail counts as fresh: it is asked for again all the same.
    const detailRead = page.waitForRequest((request) => request.method() === "GET" && /\/transport\/curse\/1\/detaliu$/.test(new URL(request.url()).pathname));
    await tripRow(page, "TR-2026-0001").getByRole("link", { name: "TR-2026-0001" }).click();
    await detailRead;
    await page.getByRole("heading", { name: "TR-2026-0001" }).waitFor();
    await page.getByRole("main").getByText("Alocată").first().waitFor();
    await vehicle.getByText(/B 101 LOM/).waitFor();
  });
});

describe.skipIf(!standinUrl)("transport: money", () => {
  const session = useSignedInBrowser(baseUrl, standinUrl!);

  it("keeps a carrier with a rate, compares and recomputes the ranking", async () => {
    const { page } = session;
    await open(page, "/transport/transportatori", (p) => p.getByRole("button", { name: "Transportator nou" }));
    await page.getByRole("button", { name: "Transportator nou" }).click();
    await page.getByLabel("Nume *").fill("Trans E2E SRL");
    await page.getByRole("button", { name: "Salvează" }).click();
    await page.getByText("Transportator adăugat.").waitFor();
    await page.getByTestId("carrier-row").filter({ hasText: "Trans E2E SRL" }).getByRole("button", { name: "Tarife" }).click();
    const drawer = page.getByRole("dialog", { name: "Tarife · Trans E2E SRL" });
    await drawer.getByText("Niciun tarif.").waitFor();
    await drawer.getByLabel("Denumire").fill("Tur");
    await drawer.getByLabel("Sumă").fill("2.5");
    await drawer.getByRole("button", { name: "Adaugă tarif" }).click();
    await page.getByText("Tarif adăugat.").waitFor();
    await drawer.getByText("Tur · Per km").waitFor();
    await page.mouse.click(20, 450);
    await drawer.waitFor({ state: "detached" });

    await page.getByLabel("distanță km").fill("100");
    await page.getByRole("button", { name: "Compară" }).click();
    await page.getByTestId("comparison-row").filter({ hasText: "Trans E2E SRL (Tur)" }).getByText("250.00 RON").waitFor();
    await page.getByRole("button", { name: "Recalculează KPI" }).click();
    await page.getByText("KPI recalculate pentru 5 transportatori.").waitFor();
  });

  it("subcontracts a trip, changes the costs of another and invoices it", async () => {
    const { page } = session;
    await openTrips(page);
    await tripRow(page, "TR-2026-0001").getByRole("button", { name: "Subcontract" }).click();
    const sub = page.getByRole("dialog", { name: "Subcontractează cursa TR-2026-0001" });
    await sub.getByLabel("Transportator").selectOption({ label: "Trans E2E SRL" });
    await sub.getByLabel("Cost subcontractare (RON)").fill("1500");
    await sub.getByRole("button", { name: "Subcontractează" }).click();
    await page.getByText("Cursă subcontractată.").waitFor();

    await tripRow(page, "TR-2026-0006").getByRole("button", { name: "Costuri" }).click();
    const costs = page.getByRole("dialog", { name: "Costuri & profit — TR-2026-0006" });
    await costs.getByTestId("costs-total").getByText("952.00 RON").waitFor();
    await costs.getByRole("button", { name: "Recalculează combustibil" }).click();
    await page.getByText("Combustibil recalculat din telemetrie.").waitFor();
    await costs.getByTestId("cost-line").filter({ hasText: "CAN" }).getByText("93.6 L").waitFor();
    await costs.getByLabel("Sumă").fill("120");
    await costs.getByRole("button", { name: "Adaugă" }).click();
    await page.getByText("Cost adăugat.").waitFor();
    await costs.getByTestId("costs-total").getByText("1072.00 RON").waitFor();
    await costs.getByRole("button", { name: "Șterge Taxe drum" }).click();
    await costs.getByTestId("costs-total").getByText("952.00 RON").waitFor();
    await costs.getByRole("button", { name: "Închide" }).last().click();

    await tripRow(page, "TR-2026-0006").getByRole("button", { name: "Facturează" }).click();
    await page.getByText("Emiți factura pentru TR-2026-0006?").waitFor();
    await page.getByRole("button", { name: "Confirmă" }).click();
    const toast = page.getByText(/^Factură .+ creată\.$/);
    await toast.waitFor();
    const number = /^Factură (.+) creată\.$/.exec(await toast.innerText())![1];
    await tripRow(page, "TR-2026-0006").getByText("Facturată").waitFor();

    await open(page, "/facturi", (p) => p.getByRole("heading", { level: 1 }).first());
    await page.getByText(number, { exact: true }).first().waitFor();
  });
});

describe.skipIf(!standinUrl)("transport: freight exchanges", () => {
  const session = useSignedInBrowser(baseUrl, standinUrl!);

  it("connects an exchange, publishes a trip twice, withdraws the offer and filters external offers", async () => {
    const { page } = session;
    await open(page, "/integrari", (p) => p.getByRole("tab", { name: "Burse" }));
    await page.getByTestId("exchange-card").filter({ hasText: "CargoRO" }).getByRole("button", { name: "Conectează" }).click();
    const dialog = page.getByRole("dialog", { name: "Conectează CargoRO" });
    await expect(dialog.getByLabel("Client secret").getAttribute("type")).resolves.toBe("password");
    await expect(dialog.getByLabel("Cheie API").getAttribute("type")).resolves.toBe("text");
    await expect(dialog.getByRole("button", { name: "Conectează" }).isDisabled()).resolves.toBe(true);
    await dialog.getByLabel("Cheie API").fill("cheie-demo");
    await dialog.getByLabel("Client secret").fill("secret-demo");
    await dialog.getByRole("button", { name: "Conectează" }).click();
    await page.getByText("CargoRO conectată.").waitFor();
    await page.getByTestId("exchange-card").filter({ hasText: "CargoRO" }).getByRole("button", { name: "Deconectează" }).waitFor();

    await openTrips(page);
    // Publishing again is an expected path, not a refused call the console would show.
    const faults = await faultsDuring(page, async () => {
      for (let i = 0; i < 2; i++) {
        await tripRow(page, "TR-2026-0003").getByRole("button", { name: "Pe bursă" }).click();
        await page.getByText("Publicată pe 2 bursă/burse.").first().waitFor();
        // The button is free again once the publication is told.
        await expect.poll(() => tripRow(page, "TR-2026-0003").getByRole("button", { name: "Pe bursă" }).isEnabled()).toBe(true);
      }
    });
    await expect(page.getByText("există deja").count()).resolves.toBe(0);
    expect(faults).toEqual([]);

    await open(page, "/integrari", (p) => p.getByRole("tab", { name: "Ofertele mele" }));
    await page.getByRole("tab", { name: "Ofertele mele" }).click();
    const offer = page.getByTestId("offer-row").filter({ hasText: "BRS-TR-2026-0003" });
    await offer.getByText("eurofreight, cargoro").waitFor();
    await offer.getByRole("button", { name: "Retrage BRS-TR-2026-0003" }).click();
    await page.getByText("Ofertă retrasă.").waitFor();
    await offer.getByText("Retrasă").waitFor();

    await page.getByRole("tab", { name: "Oferte externe" }).click();
    await page.getByTestId("external-offer-row").filter({ hasText: "Cluj-Napoca" }).waitFor();
    await page.getByLabel("Filtru țară origine (ex. DE)").fill("de");
    await expect(page.getByLabel("Filtru țară origine (ex. DE)").inputValue()).resolves.toBe("DE");
    await page.getByTestId("external-offer-row").filter({ hasText: "Cluj-Napoca" }).waitFor({ state: "detached" });
    // The filtered answer is drawn after the unfiltered rows went: the count is what it shows once drawn.
    await expect.poll(() => page.getByTestId("external-offer-row").count()).toBe(2);
  });
});

describe.skipIf(!standinUrl)("transport: drivers and the driver page", () => {
  const session = useSignedInBrowser(baseUrl, standinUrl!);

  it("gives a new driver a login and a trip, which he runs from /driver to delivery", async () => {
    const { page } = session;
    await open(page, "/transport/soferi", (p) => p.getByRole("button", { name: "Adaugă șofer" }));
    await page.getByRole("button", { name: "Adaugă șofer" }).click();
    await page.getByLabel("Nume complet *").fill("Dorel Test");
    await page.getByRole("button", { name: "Salvează" }).click();
    await page.getByText("Șofer adăugat.").waitFor();
    await page.getByRole("button", { name: "Cont app șofer Dorel Test" }).click();
    const account = page.getByRole("dialog", { name: "Cont app șofer — Dorel Test" });
    await account.getByLabel("Email").fill("dorel.test@demo.lom.ro");
    await account.getByLabel("Parolă inițială").fill("Parola7");
    await expect(account.getByRole("button", { name: "Salvează" }).isDisabled()).resolves.toBe(true);
    await account.getByLabel("Parolă inițială").fill("Parola-2026");
    await account.getByRole("button", { name: "Salvează" }).click();
    await page.getByText("Cont creat.").waitFor();

    await openTrips(page);
    await tripRow(page, "TR-2026-0004").getByRole("button", { name: "Alocă" }).click();
    const allocate = page.getByRole("dialog", { name: "Alocă cursa TR-2026-0004" });
    await allocate.getByRole("option", { name: /B 202 LOM/ }).click();
    await allocate.getByRole("option", { name: /Dorel Test/ }).click();
    await allocate.getByRole("button", { name: "Alocă" }).click();
    await page.getByText("Cursă alocată.").waitFor();

    const phone = await openBrowser({ width: 390, height: 800 });
    try {
      const driver = phone.page;
      await signInThroughService(driver, baseUrl, standinUrl!, { email: "dorel.test@demo.lom.ro", password: "Parola-2026" });
      await driver.goto(`${baseUrl}/driver`);
      const card = driver.getByTestId("driver-trip").filter({ hasText: "TR-2026-0004" });
      await waitForHydration(card.getByRole("button", { name: "Accept" }));
      await driver.getByText("Transport — Șofer").waitFor();
      await expect(driver.getByRole("navigation").count()).resolves.toBe(0);
      await card.getByRole("button", { name: "Accept" }).click();
      await driver.getByText("Cursă acceptată.").waitFor();
      await card.getByRole("button", { name: "Pornește cursa" }).click();
      await driver.getByText("Cursă pornită.").waitFor();
      const stops = card.getByTestId("driver-stop");
      const steps: Array<[number, string, string]> = [
        [0, "Am sosit", "Sosit la încărcare."],
        [0, "Finalizat", "Încărcare finalizată."],
        [1, "Am sosit", "Sosit la descărcare."],
        [1, "Finalizat", "Descărcare finalizată."],
      ];
      for (const [stop, button, toast] of steps) {
        await stops.nth(stop).getByRole("button", { name: button }).click();
        await driver.getByText(toast).waitFor();
      }
      await stops.getByRole("button").first().waitFor({ state: "detached" });
      await driver.getByRole("button", { name: "Începe pauză" }).click();
      await driver.getByText("Pauză în desfășurare").waitFor();
      await driver.getByRole("button", { name: "Încheie pauza" }).click();
      await driver.getByText("Pauză încheiată.").waitFor();

      await card.getByRole("button", { name: "Confirmă livrarea (POD)" }).click();
      const pod = driver.getByRole("dialog", { name: "Confirmă livrarea — TR-2026-0004" });
      await pod.getByLabel("Fotografie POD").setInputFiles({ name: "pod.png", mimeType: "image/png", buffer: PNG });
      await pod.getByText("pod.png").waitFor();
      await pod.getByLabel("Nume semnatar (recepție)").fill("Ana Recepție");
      await pod.getByRole("button", { name: "Confirmă" }).click();
      await driver.getByText("Livrare confirmată (POD).").waitFor();
      await card.getByText("Livrată").last().waitFor();
    } finally {
      await phone.close();
    }

    await openTrips(page);
    await tripRow(page, "TR-2026-0004").getByText("Livrată").waitFor();
  });

  it("designates a driver and a dispatcher from the employees and removes the dispatcher", async () => {
    const { page } = session;
    await open(page, "/transport/personal", (p) => p.getByRole("button", { name: "Șofer din angajat" }));
    await page.getByRole("button", { name: "Șofer din angajat" }).click();
    const asDriver = page.getByRole("dialog", { name: "Șofer din angajat HR" });
    await asDriver.getByLabel("Angajat").selectOption({ label: "Dumitru Elena (Agent vânzări)" });
    await asDriver.getByLabel("Categorii permis").fill("C,CE");
    await asDriver.getByRole("button", { name: "Desemnează" }).click();
    await page.getByText("Dumitru Elena a fost desemnat șofer.").waitFor();
    await page.getByTestId("staff-driver").filter({ hasText: "Dumitru Elena" }).getByText("Agent vânzări · C,CE").waitFor();

    await page.getByRole("button", { name: "Dispecer din angajat" }).click();
    const asDispatcher = page.getByRole("dialog", { name: "Dispecer din angajat HR" });
    await asDispatcher.getByLabel("Angajat").selectOption({ label: "Ionescu Mihai (Agent vânzări)" });
    await expect(asDispatcher.getByLabel("Email cont").inputValue()).resolves.toBe("mihai.ionescu@demo.lom.ro");
    await asDispatcher.getByLabel("Parolă inițială").fill("Parola-2026");
    await asDispatcher.getByRole("button", { name: "Desemnează" }).click();
    await page.getByText("Ionescu Mihai a fost desemnat dispecer.").waitFor();
    await page.getByRole("button", { name: "Dezactivează Ionescu Mihai" }).click();
    await page.getByText("Dezactivezi dispecerul Ionescu Mihai?").waitFor();
    await page.getByRole("button", { name: "Confirmă" }).click();
    await page.getByText("Dispecer dezactivat.").waitFor();
    await page.getByText("Niciun dispecer. Desemnează din angajați.").waitFor();
  });
});
