// Buttons the save path keeps busy while their action runs are free again after it, however it
// ended: each screen here is used twice in a row, as a user would, and the second use works.
import type { Locator, Page } from "playwright-core";
import { describe, expect, inject, it } from "vitest";
import { useSignedInBrowser, waitForHydration, waitForSignedInPage } from "./support/session";

const baseUrl = inject("baseUrl");
const standinUrl = inject("standinUrl");

async function open(page: Page, path: string, heading: string | RegExp) {
  await page.goto(`${baseUrl}${path}`);
  await waitForSignedInPage(page);
  await page.getByRole("heading", { level: 1, name: heading }).first().waitFor();
}

async function click(target: Locator) {
  await waitForHydration(target);
  await target.click();
}

/** Clicks and answers the name of the file the page saved. */
async function savedFile(page: Page, trigger: Locator): Promise<string> {
  const [download] = await Promise.all([page.waitForEvent("download"), click(trigger)]);
  return download.suggestedFilename();
}

/** Waits until the button can be pressed again. */
async function freed(button: Locator): Promise<void> {
  await expect.poll(() => button.isEnabled(), { timeout: 15_000 }).toBe(true);
}

describe.skipIf(!standinUrl)("buttons used twice in a row", () => {
  const session = useSignedInBrowser(baseUrl, standinUrl!);

  it("downloads a payslip twice from the payroll sheet", async () => {
    const { page } = session;
    await open(page, "/hr/salarizare", "Salarizare");
    await click(page.getByRole("button", { name: "Calculează salarii" }));
    await page.getByText("Salarii calculate pentru 3 angajați.").waitFor();
    const button = page.getByRole("button", { name: "Descarcă fluturaș Dumitru Elena" });
    const first = await savedFile(page, button);
    expect(first).toMatch(/^fluturas-\d+\.pdf$/);
    await freed(button);
    await expect(savedFile(page, button)).resolves.toBe(first);
    await freed(button);
    // The sheet's own button is free too.
    await freed(page.getByRole("button", { name: "Calculează salarii" }));
  });

  it("downloads the certificate twice from an employee's file and can still upload", async () => {
    const { page } = session;
    await open(page, "/hr/angajati", "Angajați");
    await click(page.getByRole("button", { name: "Dosar Dumitru Elena" }));
    const dialog = page.getByRole("dialog", { name: /^Dosar — Dumitru Elena/ });
    const download = dialog.getByRole("button", { name: "Descarcă" });
    const first = await savedFile(page, download);
    expect(first).toMatch(/\.pdf$/);
    await freed(download);
    await expect(savedFile(page, download)).resolves.toBe(first);
    await freed(download);
    await freed(dialog.getByRole("button", { name: "Încarcă" }));
  });

  it("ticks a contract's agenda task twice and adds a second task after the first", async () => {
    const { page } = session;
    await open(page, "/contracte/101", /CTR-2026-0001/);
    const panel = page.getByRole("region", { name: "Task-uri agendă" });
    const add = async (title: string) => {
      await click(panel.getByRole("button", { name: "Task nou" }));
      await panel.getByPlaceholder("Ce trebuie făcut?").fill(title);
      const adding = panel.getByRole("button", { name: "Adaugă" });
      await freed(adding);
      await adding.click();
      await panel.getByRole("link", { name: title }).waitFor();
    };
    await add("Verifică anexa");

    const toggles: string[] = [];
    page.on("request", (r) => {
      if (r.method() === "POST" && /\/agenda\/cards\/\d+\/toggle-done$/.test(r.url())) toggles.push(r.url());
    });
    const row = panel.getByRole("listitem").filter({ hasText: "Verifică anexa" });
    await click(row.getByRole("button", { name: "Marchează finalizat" }));
    await row.getByRole("button", { name: "Marchează nefinalizat" }).waitFor();
    await row.getByRole("button", { name: "Marchează nefinalizat" }).click();
    await row.getByRole("button", { name: "Marchează finalizat" }).waitFor();
    expect(toggles).toHaveLength(2);

    await add("Trimite clientului");
  });
});
