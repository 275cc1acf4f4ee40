import { screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { http, HttpResponse } from "msw";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { BROWSER_API, resetWorld, startTestService } from "@/lib/api/testing";
import { navigationMock, renderPage, resetPageMocks, router, sonnerMock, toasts } from "../test-support";
import { RegisterPage } from "./RegisterPage";

vi.mock("next/navigation", () => navigationMock());
vi.mock("sonner", () => sonnerMock());

const service = startTestService();

function serve({ registered = false, registerAnswer }: { registered?: boolean; registerAnswer?: Response } = {}) {
  const seen = { available: [] as unknown[], register: [] as Record<string, unknown>[] };
  service.use(
    http.get(`${BROWSER_API}/auth/recaptcha-config`, () => HttpResponse.json({ enabled: false })),
    http.post(`${BROWSER_API}/auth/cui-available`, async ({ request }) => {
      seen.available.push(await request.json());
      return HttpResponse.json({ registered });
    }),
    http.post(`${BROWSER_API}/cui/lookup-public`, () =>
      HttpResponse.json({ denumire: "NOUA FIRMĂ SRL", regCom: "J22/89/2024", adresa: "Bd. X 3", localitate: "Iași", judet: "Iași", codPostal: "", platitorTVA: "Nu" }),
    ),
    http.post(`${BROWSER_API}/auth/register`, async ({ request }) => {
      seen.register.push((await request.json()) as Record<string, unknown>);
      return registerAnswer ?? HttpResponse.json({ detail: "Cont creat." }, { status: 201 });
    }),
  );
  return seen;
}

async function stepOne(u: ReturnType<typeof userEvent.setup>, cui = " 16000003 ") {
  await u.type(screen.getByLabelText("CUI"), cui);
  await u.type(screen.getByLabelText("Denumirea firmei"), "Noua Firmă SRL");
  await u.click(screen.getByRole("button", { name: "Continuă" }));
}

async function stepTwo(u: ReturnType<typeof userEvent.setup>) {
  await u.type(await screen.findByLabelText("Nume complet"), "Ion Popescu");
  await u.type(screen.getByLabelText("Email"), "ion@firma.ro");
  await u.type(screen.getByLabelText("Parolă"), "o-parola-lunga-1");
  await u.type(screen.getByLabelText("Confirmă parola"), "o-parola-lunga-1");
  await u.click(screen.getByRole("button", { name: "Continuă" }));
}

beforeEach(async () => {
  await resetWorld();
  resetPageMocks();
});

describe("registration", () => {
  it("stops on the first step when the tax id is already registered, without a lookup", async () => {
    const seen = serve({ registered: true });
    renderPage(<RegisterPage />);
    const u = userEvent.setup();
    expect(await screen.findByText("Pasul 1 din 3 · Firmă")).toBeInTheDocument();
    await stepOne(u);
    expect(await screen.findByText("Există deja o firmă înregistrată cu acest CUI. Autentifică-te.")).toBeInTheDocument();
    expect(toasts.error).toHaveBeenCalledWith("Există deja o firmă cu acest CUI.");
    expect(seen.available).toEqual([{ cui: "16000003" }]);
    expect(screen.getByText("Pasul 1 din 3 · Firmă")).toBeInTheDocument();
  });

  it("fills the company from the register, keeping what the register does not know", async () => {
    serve();
    renderPage(<RegisterPage />);
    const u = userEvent.setup();
    await u.type(await screen.findByLabelText("CUI"), "1");
    await u.click(screen.getByRole("button", { name: "Caută" }));
    expect(await screen.findByText("Introdu un CUI valid.")).toBeInTheDocument();

    await u.type(screen.getByLabelText("CUI"), "6000003");
    await u.type(screen.getByLabelText("Cod poștal"), "700999");
    await u.click(screen.getByRole("button", { name: "Caută" }));
    await waitFor(() => expect(screen.getByLabelText("Denumirea firmei")).toHaveValue("NOUA FIRMĂ SRL"));
    expect(screen.getByLabelText("Nr. Reg. Comerț")).toHaveValue("J22/89/2024");
    expect(screen.getByLabelText("Cod poștal")).toHaveValue("700999");
    expect(screen.getByLabelText("Firma este plătitoare de TVA")).not.toBeChecked();
    expect(screen.getByText(/Date completate automat din ANAF\. Poți edita mai jos\./)).toBeInTheDocument();
    expect(toasts.success).toHaveBeenCalledWith("Date găsite: NOUA FIRMĂ SRL");
  });

  it("checks each step's fields, rates the password and names a mismatch", async () => {
    serve();
    renderPage(<RegisterPage />);
    const u = userEvent.setup();
    await u.click(await screen.findByRole("button", { name: "Continuă" }));
    expect(await screen.findByText("CUI obligatoriu")).toBeInTheDocument();
    expect(screen.getByText("Denumirea firmei este obligatorie")).toBeInTheDocument();

    await stepOne(u);
    expect(await screen.findByText("Pasul 2 din 3 · Cont")).toBeInTheDocument();
    expect(screen.queryByTestId("password-strength")).not.toBeInTheDocument();
    await u.type(screen.getByLabelText("Parolă"), "abcdefgh1234");
    expect(screen.getByTestId("password-strength")).toHaveAttribute("data-level", "2");
    expect(screen.getByText("Medie")).toBeInTheDocument();
    await u.type(screen.getByLabelText("Confirmă parola"), "altceva");
    await u.click(screen.getByRole("button", { name: "Continuă" }));
    expect(await screen.findByText("Parolele nu coincid")).toBeInTheDocument();
    expect(screen.getByText("Adresă de email invalidă")).toBeInTheDocument();
    expect(screen.getByText("Numele este obligatoriu (min. 2 caractere)")).toBeInTheDocument();
  });

  it("creates the account without empty optional texts and goes to the confirmation page", async () => {
    const seen = serve();
    renderPage(<RegisterPage />);
    const u = userEvent.setup();
    await stepOne(u);
    await stepTwo(u);
    await u.click(await screen.findByRole("button", { name: "Creează cont" }));
    await waitFor(() => expect(router.push).toHaveBeenCalledWith("/verify-account?email=ion%40firma.ro"));
    expect(toasts.success).toHaveBeenCalledWith("Cont creat! Confirmă-ți contul.");
    expect(seen.register[0]).toEqual({
      email: "ion@firma.ro",
      password: "o-parola-lunga-1",
      full_name: "Ion Popescu",
      company_name: "Noua Firmă SRL",
      company_cui: "16000003",
      company_is_vat_payer: true,
      accepts_marketing_email: false,
      accepts_marketing_sms: false,
    });
  });

  it("shows the company step again when one of its fields no longer passes at Creează cont", async () => {
    const seen = serve();
    service.use(
      http.post(`${BROWSER_API}/cui/lookup-public`, () =>
        HttpResponse.json({ denumire: "NOUA FIRMĂ SRL", regCom: "J".repeat(51), platitorTVA: "Da" }),
      ),
    );
    renderPage(<RegisterPage />);
    const u = userEvent.setup();
    await u.type(await screen.findByLabelText("CUI"), "16000003");
    await u.click(screen.getByRole("button", { name: "Caută" }));
    await waitFor(() => expect(screen.getByLabelText("Denumirea firmei")).toHaveValue("NOUA FIRMĂ SRL"));
    await u.click(screen.getByRole("button", { name: "Continuă" }));
    await stepTwo(u);
    await u.click(await screen.findByRole("button", { name: "Creează cont" }));
    expect(await screen.findByText("Pasul 1 din 3 · Firmă")).toBeInTheDocument();
    expect(screen.getByText("Cel mult 50 de caractere")).toBeInTheDocument();
    expect(seen.register).toEqual([]);
  });

  it("returns to the account step when the e-mail is taken", async () => {
    serve({ registerAnswer: HttpResponse.json({ detail: "x", code: "email_taken" }, { status: 409 }) });
    renderPage(<RegisterPage />);
    const u = userEvent.setup();
    await stepOne(u);
    await stepTwo(u);
    await u.click(await screen.findByRole("button", { name: "Creează cont" }));
    expect(await screen.findByText("Există deja un cont cu acest email.")).toBeInTheDocument();
    expect(screen.getByText("Pasul 2 din 3 · Cont")).toBeInTheDocument();
    expect(screen.getByLabelText("Email")).toHaveValue("ion@firma.ro");
  });
});
