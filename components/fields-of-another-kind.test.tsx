import type { ReactElement } from "react";
import { fireEvent, screen, waitFor, within } from "@testing-library/react";
import { http, HttpResponse } from "msw";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { navigationMock, renderPage, resetPageMocks, sonnerMock } from "@/components/auth/test-support";
import { alice, BROWSER_API, resetWorld, signIn, startTestService } from "@/lib/api/testing";
import { AlertsPage } from "./admin/platform/AlertsPage";
import { AccountPage } from "./auth/account/AccountPage";
import { SenderCard } from "./settings/communication/SenderCard";
import { TransportNotificationsPage } from "./transport/TransportNotificationsPage";

vi.mock("next/navigation", () => navigationMock());
vi.mock("sonner", () => sonnerMock());

const service = startTestService();

beforeEach(async () => {
  await resetWorld();
  resetPageMocks();
  signIn({ ...alice, is_platform_admin: true });
  vi.spyOn(console, "error").mockImplementation(() => undefined);
});

// Each screen with a settings read whose fields came as a list where text belongs, an object for a
// flag, a text for a list: it draws with those fields empty instead of taking the page down.
const screens: [name: string, screen: ReactElement, answers: Record<string, unknown>, open: (() => Promise<void>) | null, field: string, shown: string][] = [
  [
    "the platform alerts",
    <AlertsPage key="s" />,
    {
      "/admin/alerts/config": { enabled: { on: true }, recipients: ["op@lom.ro"], effective_recipients: "op@lom.ro", sms_balance_threshold: 5, cooldown_minutes: 45 },
      "/admin/alerts": { items: [] },
    },
    null,
    "Destinatari (email-uri separate prin virgulă)",
    "",
  ],
  ["the e-mail sender", <SenderCard key="s" />, { "/notificari/email-sender": { from_name: "LOM Demo", company_name: { name: "Agro Demo SRL" } } }, null, "Nume expeditor", "LOM Demo"],
  // A number where text belongs shows as its text: the screen may trim it, search in it, save it.
  ["the e-mail sender with a number for its name", <SenderCard key="s" />, { "/notificari/email-sender": { from_name: 5, company_name: 12 } }, null, "Nume expeditor", "5"],
  [
    "the transport alerts' settings",
    <TransportNotificationsPage key="s" />,
    {
      "/transport/notificari": [],
      "/transport/notificari/setari": { email_enabled: true, sms_enabled: { on: false }, email_recipients: "dispecer@firma.ro", phone_recipients: { a: 1 }, compliance_days: 30 },
    },
    async () => {
      fireEvent.click(await screen.findByRole("button", { name: "Setări" }));
    },
    "Destinatari email (separați prin virgulă)",
    "",
  ],
  [
    "the company dialog",
    <AccountPage key="s" />,
    {
      "/auth/me": { user: alice, companies: [], selected_company_id: 1 },
      "/auth/sessions": [],
      "/companies/current": { name: "Firma SRL", cui: ["RO16000001"], is_vat_payer: { value: true }, city: "Cluj", address: { street: "X" } },
    },
    async () => {
      fireEvent.click(await screen.findByRole("button", { name: /Date firmă.*Firma SRL/ }));
    },
    "CUI",
    "",
  ],
  [
    "the company dialog with numbers for its texts",
    <AccountPage key="s" />,
    {
      "/auth/me": { user: alice, companies: [], selected_company_id: 1 },
      "/auth/sessions": [],
      "/companies/current": { name: 7, cui: 16000001, is_vat_payer: true, city: "Cluj", postal_code: 400001 },
    },
    async () => {
      fireEvent.click(await screen.findByRole("button", { name: /Date firmă.*7/ }));
    },
    "Denumire firmă",
    "7",
  ],
];

describe("a screen whose settings came with fields of another kind", () => {
  it.each(screens)("%s draws with those fields empty", async (_name, element, answers, open, field, shown) => {
    service.use(...Object.entries(answers).map(([path, body]) => http.get(`${BROWSER_API}${path}`, () => HttpResponse.json(body as never))));
    renderPage(element);
    await open?.();
    const input = await screen.findByLabelText(field);
    expect(input).toHaveValue(shown);
    expect(screen.queryByText("Ceva nu a mers bine")).toBeNull();
    expect(screen.queryByText(/\[object Object\]/)).toBeNull();
    expect(within(document.body).queryByRole("button", { name: "Încearcă din nou" })).toBeNull();
  });
});

describe("a screen whose one field it cannot go without came of another kind", () => {
  it("the e-mail sender with a list for its name shows the failed read with its retry, and no save", async () => {
    service.use(http.get(`${BROWSER_API}/notificari/email-sender`, () => HttpResponse.json({ from_name: ["LOM Demo"], company_name: "Agro Demo SRL" })));
    renderPage(<SenderCard />);
    expect(await screen.findByRole("button", { name: "Încearcă din nou" })).toBeInTheDocument();
    expect(screen.queryByRole("button", { name: "Salvează" })).toBeNull();
    expect(screen.queryByText("Ceva nu a mers bine")).toBeNull();
  });
});

describe("the transport alerts' settings read with values of another kind", () => {
  // [answer, what the save sends]: every key of the record, each of its own type.
  const recipients = { email_recipients: ["a@x.ro"], phone_recipients: [] };
  it.each([
    [{ email_enabled: "da", sms_enabled: 1, ...recipients, compliance_days: "30" }, { email_enabled: false, sms_enabled: false, ...recipients, compliance_days: 30 }],
    [{ email_enabled: true, sms_enabled: "false", ...recipients, compliance_days: 14 }, { email_enabled: true, sms_enabled: false, ...recipients, compliance_days: 14 }],
    [{ sms_enabled: true, ...recipients, compliance_days: "7" }, { email_enabled: false, sms_enabled: true, ...recipients, compliance_days: 7 }],
  ])("%j saves %j", async (answer, sent) => {
    const posted: unknown[] = [];
    service.use(
      http.get(`${BROWSER_API}/transport/notificari`, () => HttpResponse.json([])),
      http.get(`${BROWSER_API}/transport/notificari/setari`, () => HttpResponse.json(answer)),
      http.post(`${BROWSER_API}/transport/notificari/setari`, async ({ request }) => {
        posted.push(await request.json());
        return HttpResponse.json(sent);
      }),
    );
    renderPage(<TransportNotificationsPage />);
    fireEvent.click(await screen.findByRole("button", { name: "Setări" }));
    await screen.findByLabelText("Destinatari email (separați prin virgulă)");
    expect(screen.getByLabelText("Trimite pe email")).toHaveProperty("checked", sent.email_enabled);
    expect(screen.getByLabelText("Trimite pe SMS")).toHaveProperty("checked", sent.sms_enabled);
    fireEvent.click(screen.getByRole("button", { name: "Salvează" }));
    await waitFor(() => expect(posted).toEqual([sent]));
  });
});
