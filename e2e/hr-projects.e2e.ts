import { readFileSync } from "node:fs";
import type { Locator, Page } from "playwright-core";
import { describe, expect, inject, it } from "vitest";
import { layoutFaults } from "./support/page-checks";
import { useSignedInBrowser, waitForHydration, waitForSignedInPage } from "./support/session";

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

/** Clicks and answers the saved file's name and its first bytes. */
async function savedFile(page: Page, trigger: Locator): Promise<{ name: string; head: string }> {
  const [download] = await Promise.all([page.waitForEvent("download"), trigger.click()]);
  const head = readFileSync(await download.path()).subarray(0, 5).toString("latin1");
  return { name: download.suggestedFilename(), head };
}

const now = new Date();
const month = String(now.getMonth() + 1).padStart(2, "0");

describe.skipIf(!standinUrl)("HR, payroll and projects against the stand-in", () => {
  const session = useSignedInBrowser(baseUrl, standinUrl!);

  it("saves a timesheet row, runs the payroll with its total, and previews and marks a contract in the registry", async () => {
    const { page } = session;
    await open(page, "/hr/pontaj", "Pontaj");
    await click(page.getByRole("button", { name: "Salvează Ionescu Mihai" }));
    await page.getByText("Pontaj salvat.").waitFor();

    await open(page, "/hr/salarizare", "Salarizare");
    await page.getByText(/Nicio salarizare pentru/).waitFor();
    await click(page.getByRole("button", { name: "Calculează salarii" }));
    await page.getByText("Salarii calculate pentru 3 angajați.").waitFor();
    // The toast comes before the sheet is read again: wait for its rows, then count them.
    await page.getByTestId("payroll-row").nth(2).waitFor();
    await expect(page.getByTestId("payroll-row").count()).resolves.toBe(3);
    await page.getByTestId("payroll-row").filter({ hasText: "Dumitru Elena" }).getByText("3.000,50").waitFor();
    const total = page.getByTestId("payroll-total");
    await total.getByText("16.500,50").waitFor();
    // The sheet fits the smaller windows: every amount, the status and the payslip in sight.
    for (const size of [
      { width: 1024, height: 700 },
      { width: 1280, height: 800 },
    ]) {
      await page.setViewportSize(size);
      await expect(layoutFaults(page)).resolves.toEqual([]);
      const row = page.getByTestId("payroll-row").filter({ hasText: "Dumitru Elena" });
      await expect(row.getByRole("button", { name: "Descarcă fluturaș Dumitru Elena" }).isVisible()).resolves.toBe(true);
    }
    await page.setViewportSize({ width: 1400, height: 900 });

    await open(page, "/hr/revisal", "Revisal (REGES)");
    const row = page.getByTestId("revisal-row").filter({ hasText: "CIM-002" });
    await click(row.getByRole("button", { name: /Preview/ }));
    const preview = page.getByRole("dialog", { name: "Mesaj REGES (preview)" });
    await preview.getByText(/"NumarContract": "CIM-002"/).waitFor();
    await preview.getByRole("button", { name: "Închide" }).click();
    await preview.waitFor({ state: "detached" });
    await row.getByRole("button", { name: "Marchează manual transmis (fără API)" }).click();
    await page.getByText("Marcat ca transmis în Revisal.").waitFor();
    await row.getByText(/^Transmis \d{4}-\d{2}-\d{2}$/).waitFor();
  });

  it("creates a leave request and approves it: its decision buttons go and the delete stays", async () => {
    const { page } = session;
    await open(page, "/hr/concedii", "Concedii");
    await click(page.getByRole("button", { name: "Cerere nouă" }));
    const dialog = page.getByRole("dialog", { name: "Cerere de concediu" });
    await dialog.getByLabel("Angajat *").locator("option", { hasText: "Dumitru Elena" }).waitFor({ state: "attached" });
    await dialog.getByLabel("Angajat *").selectOption({ label: "Dumitru Elena" });
    await dialog.getByLabel("De la *").fill("2026-12-28");
    await dialog.getByLabel("Până la *").fill("2026-12-30");
    await dialog.getByLabel("Motiv").fill("Odihnă de sărbători");
    await dialog.getByRole("button", { name: "Trimite" }).click();
    await page.getByText("Cerere creată.").waitFor();
    const row = page.getByTestId("leave-row").filter({ hasText: "Odihnă de sărbători" });
    await row.getByText("În așteptare").waitFor();
    await row.getByRole("button", { name: "Aprobă" }).click();
    await page.getByText("Cerere actualizată.").waitFor();
    await row.getByText("Aprobat").waitFor();
    await expect(row.getByRole("button", { name: "Aprobă" }).count()).resolves.toBe(0);
    await expect(row.getByRole("button", { name: "Respinge" }).count()).resolves.toBe(0);
    await expect(row.getByRole("button", { name: "Șterge cererea" }).count()).resolves.toBe(1);
  });

  it("adds an employee with a contract, generates an addendum and a certificate, and moves the owner's account to him", async () => {
    const { page } = session;
    await open(page, "/hr/angajati", "Angajați");
    await click(page.getByRole("button", { name: "Adaugă angajat" }));
    await page.getByLabel("Prenume *").fill("Vlad");
    await page.getByLabel("Nume *", { exact: true }).fill("Marin");
    await page.getByLabel("IBAN").fill("ro49aaaa1b31007593840000");
    await expect(page.getByLabel("IBAN").inputValue()).resolves.toBe("RO49AAAA1B31007593840000");
    await page.getByRole("button", { name: "Salvează", exact: true }).click();
    await page.getByText("Angajat adăugat.").waitFor();
    const row = page.getByTestId("employee-row").filter({ hasText: "Marin Vlad" });

    await row.getByRole("button", { name: "Contracte Marin Vlad" }).click();
    const contracts = page.getByRole("dialog", { name: "Contracte CIM — Marin Vlad" });
    await contracts.getByText("Niciun contract înregistrat.").waitFor();
    await contracts.getByRole("button", { name: "Adaugă contract" }).click();
    await contracts.getByLabel("Nr. contract *").fill("CIM-100");
    await contracts.getByLabel("Salariu brut (RON) *").fill("5200");
    await contracts.getByRole("button", { name: "Salvează" }).click();
    await page.getByText("Contract adăugat.").waitFor();
    const contract = contracts.getByTestId("contract-row").filter({ hasText: "CIM-100" });
    await contract.getByText("5200.00").waitFor();
    await contract.getByRole("button", { name: /Act adițional/ }).click();
    const addendum = page.getByRole("dialog", { name: "Act adițional — CIM CIM-100" });
    await addendum.getByRole("checkbox", { name: "Salariu brut" }).check();
    await addendum.getByLabel("Salariu brut nou").fill("6000 lei");
    await expect(addendum.getByLabel("Salariu brut nou").inputValue()).resolves.toBe("6000");
    const addendumFile = await savedFile(page, addendum.getByRole("button", { name: "Generează PDF" }));
    expect(addendumFile.name).toMatch(/^Act-aditional-\d+\.pdf$/);
    expect(addendumFile.head).toBe("%PDF-");
    await page.getByText("Act adițional generat.").waitFor();
    await contracts.getByRole("button", { name: "Închide" }).click();
    await contracts.waitFor({ state: "detached" });

    await row.getByRole("button", { name: "Dosar Marin Vlad" }).click();
    const file = page.getByRole("dialog", { name: "Dosar — Marin Vlad" });
    await file.getByLabel("Scop").fill("dosar credit bancar");
    await file.getByLabel("Venit anual").fill("20x26");
    await expect(file.getByLabel("Venit anual").inputValue()).resolves.toBe("2026");
    const certificate = await savedFile(page, file.getByRole("button", { name: "Descarcă" }));
    expect(certificate.name).toMatch(/^Adeverinta-\d+\.pdf$/);
    expect(certificate.head).toBe("%PDF-");
    await file.getByRole("button", { name: "Închide" }).click();
    await file.waitFor({ state: "detached" });

    // The owner's account moves from Popescu Ana Maria to the new employee.
    await page.getByTestId("employee-row").filter({ hasText: "Popescu Ana Maria" }).getByRole("button", { name: "Cont ERP Popescu Ana Maria" }).click();
    let account = page.getByRole("dialog", { name: "Cont ERP — Popescu Ana Maria" });
    await account.getByRole("button", { name: "Dezasociază" }).click();
    await page.getByText("Asociere actualizată.").first().waitFor();
    await account.waitFor({ state: "detached" });
    await row.getByRole("button", { name: "Cont ERP Marin Vlad" }).click();
    account = page.getByRole("dialog", { name: "Cont ERP — Marin Vlad" });
    const owner = "Popescu Ana Maria (ana.popescu@demo.lom.ro)";
    await account.getByLabel("Cont ERP").locator("option", { hasText: owner }).waitFor({ state: "attached" });
    await expect(account.getByLabel("Cont ERP").locator("option", { hasText: "Ionescu Mihai" }).isDisabled()).resolves.toBe(false);
    await account.getByLabel("Cont ERP").selectOption({ label: owner });
    await account.getByRole("button", { name: "Salvează" }).click();
    await account.waitFor({ state: "detached" });
    await expect(row.getByRole("button", { name: "Cont ERP Marin Vlad" }).getAttribute("title")).resolves.toBe("Cont ERP: Popescu Ana Maria");

    // The month's payroll gives him a payslip for his own page.
    await open(page, "/hr/salarizare", "Salarizare");
    await click(page.getByRole("button", { name: "Calculează salarii" }));
    await page.getByText("Salarii calculate pentru 4 angajați.").waitFor();
    await open(page, "/hr/eu", "Contul meu");
    await page.getByText("Marin Vlad").waitFor();
    await page.getByText("CIM CIM-100 · brut 5.200,00 lei").waitFor();
    const payslip = await savedFile(page, page.getByRole("button", { name: "PDF" }));
    expect(payslip).toEqual({ name: `Fluturas-${now.getFullYear()}-${month}.pdf`, head: "%PDF-" });

    await open(page, "/hr/angajati", "Angajați");
    await click(row.getByRole("button", { name: "Cont ERP Marin Vlad" }));
    await page.getByRole("dialog", { name: "Cont ERP — Marin Vlad" }).getByRole("button", { name: "Dezasociază" }).click();
    await page.getByRole("dialog", { name: "Cont ERP — Marin Vlad" }).waitFor({ state: "detached" });
    await open(page, "/hr/eu", "Cont neasociat");
    await page.getByText(/Roagă administratorul HR să te asocieze/).waitFor();
  });

  it("creates a project, ticks a task of all, assigns and releases equipment, and adds a collaborator from the tax register", async () => {
    const { page } = session;
    await open(page, "/proiecte", "Proiecte");
    await click(page.getByRole("button", { name: "Proiect nou" }).first());
    const dialog = page.getByRole("dialog", { name: "Proiect nou" });
    await dialog.getByLabel("Denumire *").fill("Depozit frigorific");
    await dialog.getByRole("button", { name: "Creează proiect" }).click();
    await page.getByText("Proiect creat").waitFor();
    await page.getByTestId("project-card").filter({ hasText: "Depozit frigorific" }).getByText("0/0 sarcini").waitFor();

    await open(page, "/sarcini", "Sarcini");
    await page.getByTestId("task-row").first().waitFor();
    await expect(page.getByText("Demontare pereți").count()).resolves.toBe(0);
    await click(page.getByRole("button", { name: "Toate" }));
    const task = page.getByTestId("task-row").filter({ hasText: "Demontare pereți" });
    await task.getByRole("link", { name: "Renovare birouri Beta" }).waitFor();
    await task.getByRole("button", { name: "Marchează finalizat: Demontare pereți" }).click();
    await page.getByText("Sarcină actualizată").waitFor();
    await task.getByText("Finalizat").waitFor();

    await open(page, "/echipament", "Echipament");
    await click(page.getByRole("button", { name: "Adaugă echipament" }));
    const create = page.getByRole("dialog", { name: "Echipament nou" });
    await create.getByLabel("Denumire *").fill("Generator 5kW");
    await create.getByLabel("Cod / serie").fill("GEN-01");
    await create.getByRole("button", { name: "Salvează" }).click();
    await page.getByText("Echipament adăugat.").waitFor();
    const item = page.getByTestId("equipment-row").filter({ hasText: "Generator 5kW" });
    await item.getByText("Neasignat").waitFor();
    await expect(item.getByRole("button", { name: "Eliberează" }).count()).resolves.toBe(0);
    await item.getByRole("button", { name: "Asignează" }).click();
    const assign = page.getByRole("dialog", { name: "Asignează: Generator 5kW" });
    const project = assign.getByLabel("Proiect");
    const option = project.locator("option", { hasText: "Depozit frigorific" });
    await option.waitFor({ state: "attached" });
    await project.selectOption((await option.getAttribute("value"))!);
    await assign.getByLabel("Sarcină (opțional)").waitFor();
    await assign.getByRole("button", { name: "Asignează" }).click();
    await page.getByText("Echipament asignat.").waitFor();
    await item.getByText("Proiect: Depozit frigorific").waitFor();
    await item.getByRole("button", { name: "Eliberează" }).click();
    await page.getByText("Echipament eliberat.").waitFor();
    await item.getByText("Neasignat").waitFor();

    await open(page, "/colaboratori", "Colaboratori");
    await click(page.getByRole("button", { name: "Adaugă colaborator" }));
    const collaborator = page.getByRole("dialog", { name: "Colaborator nou" });
    await collaborator.getByLabel("Nume persoană *").fill("Dan Pavel");
    await collaborator.getByLabel("Telefon").fill("0744111222");
    await collaborator.getByLabel("CUI").fill("16000001");
    await collaborator.getByRole("button", { name: "Caută în ANAF" }).click();
    await page.getByText("Date preluate din ANAF.").waitFor();
    await expect(collaborator.getByLabel("Firmă").inputValue()).resolves.toBe("DEMO CONSTRUCT SRL");
    await expect(collaborator.getByLabel("Telefon").inputValue()).resolves.toBe("0744111222");
    await collaborator.getByLabel("Tarif orar").fill("95");
    await collaborator.getByRole("button", { name: "Salvează" }).click();
    await page.getByText("Salvat.").waitFor();
    const card = page.getByTestId("collaborator-card").filter({ hasText: "Dan Pavel" });
    await card.getByText(/DEMO CONSTRUCT SRL/).waitFor();
    await card.getByText("95.00 /h").waitFor();
  });
});
