import { StrictMode } from "react";
import { screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { http, HttpResponse } from "msw";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { BROWSER_API, resetWorld, signIn, startTestService } from "@/lib/api/testing";
import { navigationMock, renderPage, resetPageMocks, router, sonnerMock, toasts } from "@/components/auth/test-support";
import { IntegrationsSettingsPage } from "./IntegrationsSettingsPage";

vi.mock("next/navigation", () => navigationMock());
vi.mock("sonner", () => sonnerMock());

const service = startTestService();

function serve(anaf: Record<string, unknown> = { connected: false, auto_send: false }) {
  const finalized: unknown[] = [];
  let institutionReads = 0;
  service.use(
    http.get(`${BROWSER_API}/integrations/anaf/status`, () => HttpResponse.json(anaf)),
    http.get(`${BROWSER_API}/integrations/velmora/status`, () => HttpResponse.json({ available: false, connected: false })),
    http.get(`${BROWSER_API}/integrations/stripe/status`, () => HttpResponse.json({ connected: true, charges_enabled: false, account_id: "acct_1" })),
    http.get(`${BROWSER_API}/conturi-casa`, () =>
      HttpResponse.json({ items: [{ id: 1, name: "Casa", account_type: "cash", currency: "RON", current_balance: "-12.5", is_active: true, is_default: true }], count: 1 }),
    ),
    http.get(`${BROWSER_API}/integrations/open-banking/status`, () =>
      HttpResponse.json({ configured: false, connections: [{ id: 4, institution_id: "BT", institution_name: null, status: "expired", accounts: [] }] }),
    ),
    http.get(`${BROWSER_API}/integrations/open-banking/institutions`, () => {
      institutionReads++;
      return HttpResponse.json([]);
    }),
    http.post(`${BROWSER_API}/integrations/open-banking/finalize`, async ({ request }) => {
      finalized.push(await request.json());
      return HttpResponse.json({ configured: true, connections: [{ id: 4, institution_id: "BT", status: "linked", accounts: [] }] });
    }),
  );
  return { finalized, institutionReads: () => institutionReads };
}

const renderStrict = () =>
  renderPage(
    <StrictMode>
      <IntegrationsSettingsPage />
    </StrictMode>,
  );

beforeEach(async () => {
  await resetWorld();
  signIn();
});

describe("the integrations page", () => {
  it("finalises the bank connection exactly once under StrictMode and removes code and state from the address", async () => {
    resetPageMocks("?code=abc&state=s1&tab=banca");
    const seen = serve();
    renderStrict();
    await waitFor(() => expect(toasts.success).toHaveBeenCalledWith("Bancă conectată — extrasul se sincronizează."));
    expect(seen.finalized).toEqual([{ code: "abc", state: "s1" }]);
    expect(router.replace).toHaveBeenCalledWith("/?tab=banca", { scroll: false });
  });

  it("does nothing with a code that comes without a state", async () => {
    resetPageMocks("?code=abc");
    const seen = serve();
    renderStrict();
    await screen.findByText("Casa");
    expect(seen.finalized).toEqual([]);
    expect(router.replace).not.toHaveBeenCalled();
  });

  it.each([
    ["?err=anaf&detail=%3Cimg%20src%3Dx%3E", "Conectare ANAF eșuată: <img src=x>"],
    ["?err=anaf", "Conectare ANAF eșuată: detalii necunoscute"],
  ])("tells a failed ANAF return %s as plain text once and clears it", async (search, text) => {
    resetPageMocks(search);
    serve();
    renderStrict();
    await waitFor(() => expect(toasts.error).toHaveBeenCalledTimes(1));
    expect(toasts.error).toHaveBeenCalledWith(text);
    expect(router.replace).toHaveBeenCalledWith("/", { scroll: false });
  });

  it("keeps the ANAF button disabled with the note when the platform is not configured, and reads no bank list while open banking is off", async () => {
    resetPageMocks();
    const seen = serve({ connected: false, platform_configured: false });
    renderPage(<IntegrationsSettingsPage />);
    expect(await screen.findByText(/Integrarea ANAF nu este configurată la nivel de platformă/)).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "Conectează cu certificatul ANAF" })).toBeDisabled();
    expect(screen.getByText("Onboarding incomplet")).toBeInTheDocument();
    expect(screen.getByText("-12.50 RON")).toHaveClass("text-red-700");
    expect(await screen.findByText("Consimțământ expirat")).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "Deconectează BT" })).toBeInTheDocument();
    expect(screen.queryByRole("button", { name: "Conectează banca" })).not.toBeInTheDocument();
    expect(seen.institutionReads()).toBe(0);
  });

  it("enables the ANAF button when the status does not say whether the platform is configured", async () => {
    resetPageMocks();
    serve({ connected: false });
    renderPage(<IntegrationsSettingsPage />);
    await screen.findByText("Neconectat");
    expect(screen.getByRole("button", { name: "Conectează cu certificatul ANAF" })).toBeEnabled();
  });

  it("sends the own Stripe keys trimmed, masks the secret and empties both on cancel and on save", async () => {
    resetPageMocks();
    serve();
    const sent: unknown[] = [];
    service.use(
      http.post(`${BROWSER_API}/integrations/stripe/own-keys`, async ({ request }) => {
        sent.push(await request.json());
        return HttpResponse.json({ webhook_registered: true });
      }),
    );
    renderPage(<IntegrationsSettingsPage />);
    const toggle = await screen.findByRole("button", { name: "Nu merge Connect? Folosește cheile tale Stripe →" });
    await userEvent.click(toggle);
    const secret = screen.getByLabelText("Cheie secretă Stripe");
    expect(secret).toHaveAttribute("type", "password");
    await userEvent.type(secret, "sk_live_abc");
    expect(screen.getByRole("button", { name: "Salvează cheile" })).toBeDisabled();
    await userEvent.click(screen.getByRole("button", { name: "Renunță" }));
    await userEvent.click(toggle);
    expect(screen.getByLabelText("Cheie secretă Stripe")).toHaveValue("");
    await userEvent.type(screen.getByLabelText("Cheie secretă Stripe"), "  sk_live_abc ");
    await userEvent.type(screen.getByLabelText("Cheie publicabilă Stripe"), " pk_live_xyz  ");
    await userEvent.click(screen.getByRole("button", { name: "Salvează cheile" }));
    await waitFor(() => expect(toasts.success).toHaveBeenCalledWith("Chei Stripe salvate — plățile se confirmă automat."));
    expect(sent).toEqual([{ secret_key: "sk_live_abc", publishable_key: "pk_live_xyz" }]);
    await userEvent.click(toggle);
    expect(screen.getByLabelText("Cheie secretă Stripe")).toHaveValue("");
    expect(screen.getByLabelText("Cheie publicabilă Stripe")).toHaveValue("");
  });
});
