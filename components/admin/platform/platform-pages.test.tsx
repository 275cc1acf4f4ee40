import { QueryClientProvider } from "@tanstack/react-query";
import { act, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { http, HttpResponse } from "msw";
import { beforeEach, describe, expect, it, onTestFinished, vi } from "vitest";
import { navigationMock, renderPage, resetPageMocks, sonnerMock, toasts } from "@/components/auth/test-support";
import { BROWSER_API, alice, resetWorld, signIn, startTestService } from "@/lib/api/testing";
import { onWriteSent } from "@/lib/api/write-listeners";
import { useAuthStore } from "@/lib/auth/store";
import { createAppQueryClient, refreshAfterWrite } from "@/lib/query/query-client";
import { useDialogQueue } from "@/lib/ui/dialog-queue";
import { AlertsPage } from "./AlertsPage";
import { BillingPage } from "./BillingPage";
import { PlatformAdminsPage } from "./PlatformAdminsPage";
import { PushBroadcastPage } from "./PushBroadcastPage";
import { PlatformSatellitePanel } from "./services/CredentialsPanels";
import { ServerSection } from "./StatsPage";
import { PlatformSmsPanel } from "./services/SmsPanel";
import { TenantsPage } from "./tenants/TenantsPage";

vi.mock("next/navigation", () => navigationMock());
vi.mock("sonner", () => sonnerMock());

const service = startTestService();
const operator = { ...alice, is_platform_admin: true };

beforeEach(async () => {
  await resetWorld();
  resetPageMocks();
  useDialogQueue.setState({ queue: [] });
  signIn(operator);
});

async function answerDialog(value: boolean | string | undefined) {
  await waitFor(() => expect(useDialogQueue.getState().queue.length).toBeGreaterThan(0));
  const head = useDialogQueue.getState().queue[0];
  act(() => useDialogQueue.getState().answer(head.id, value));
  return head.message;
}

describe("every operators' page checks the flag itself", () => {
  it.each([
    ["tenants", <TenantsPage key="t" />, "Acces interzis. Această pagină e disponibilă doar pentru administratori platformă."],
    ["billing", <BillingPage key="b" />, "Acces interzis. Pagină disponibilă doar pentru administratori platformă."],
    ["sms", <PlatformSmsPanel key="s" />, "Acces interzis. Pagină disponibilă doar pentru administratori platformă."],
  ])("%s: loading until the user is known, then the refusal", (_name, page, text) => {
    useAuthStore.setState({ user: null });
    const view = renderPage(page);
    expect(screen.getByText("Se încarcă…")).toBeTruthy();
    act(() => useAuthStore.setState({ user: alice }));
    expect(screen.getByText(text)).toBeTruthy();
    view.unmount();
  });
});

describe("write-only secrets", () => {
  it("sends the SMS token only when typed, trimmed, and empties it after the save", async () => {
    const saves: Record<string, unknown>[] = [];
    let tokenSet = false;
    service.use(
      http.get(`${BROWSER_API}/admin/platform-sms`, () =>
        HttpResponse.json({ sender: "LOM", price_per_sms_cents: 15, currency: "RON", is_active: true, token_set: tokenSet, configured: tokenSet, total_sent: 3, total_unbilled_cents: 60, last_verified_at: null }),
      ),
      http.post(`${BROWSER_API}/admin/platform-sms`, async ({ request }) => {
        const body = (await request.json()) as Record<string, unknown>;
        saves.push(body);
        if (body.api_token) tokenSet = true;
        return HttpResponse.json({});
      }),
    );
    renderPage(<PlatformSmsPanel />);
    const price = await screen.findByLabelText("Preț / SMS (taxat tenant)");
    await waitFor(() => expect((price as HTMLInputElement).value).toBe("0.15"));
    fireEvent.change(price, { target: { value: "0.055" } });
    fireEvent.click(screen.getByRole("button", { name: "Salvează" }));
    await waitFor(() => expect(saves).toHaveLength(1));
    expect(saves[0]).toEqual({ sender: "LOM", price_per_sms_cents: 6, currency: "RON", is_active: true });

    const token = screen.getByLabelText("Token GatewayAPI") as HTMLInputElement;
    expect(token.type).toBe("password");
    fireEvent.change(token, { target: { value: "  secret-token " } });
    fireEvent.click(screen.getByRole("button", { name: "Salvează" }));
    await waitFor(() => expect(saves).toHaveLength(2));
    expect(saves[1].api_token).toBe("secret-token");
    await waitFor(() => expect(token.value).toBe(""));
    await screen.findByRole("button", { name: "Testează conexiunea" });
    expect(toasts.success).toHaveBeenCalledWith("Configurare salvată.");
  });

  it("sends the satellite credentials as a pair when only the client id is typed", async () => {
    const saves: unknown[] = [];
    service.use(
      http.get(`${BROWSER_API}/admin/platform-satellite`, () => HttpResponse.json({ is_active: false, credentials_set: false, configured: false, last_verified_at: null })),
      http.post(`${BROWSER_API}/admin/platform-satellite`, async ({ request }) => {
        saves.push(await request.json());
        return HttpResponse.json({});
      }),
    );
    renderPage(<PlatformSatellitePanel />);
    fireEvent.change(await screen.findByLabelText("Client ID"), { target: { value: " cid " } });
    fireEvent.click(screen.getByRole("button", { name: "Salvează" }));
    await waitFor(() => expect(saves).toEqual([{ is_active: false, client_id: "cid", client_secret: "" }]));
    expect(toasts.success).toHaveBeenCalledWith("Configurare satelit salvată.");
  });
});

describe("platform administrators", () => {
  const admins = (selfSuper: boolean) => [
    { id: 4, email: "op@x.ro", full_name: "Operator", is_superuser: selfSuper, is_self: true, is_active: true },
    { id: 5, email: "boss@x.ro", full_name: "", is_superuser: true, is_self: false, is_active: true },
    { id: 6, email: "ana@x.ro", full_name: "Ana", is_superuser: false, is_self: false, is_active: false },
  ];

  it("hides the superuser controls from a plain administrator, who cannot revoke a superuser", async () => {
    service.use(http.get(`${BROWSER_API}/admin/platform-admins`, () => HttpResponse.json(admins(false))));
    renderPage(<PlatformAdminsPage />);
    const boss = await screen.findByRole("listitem", { name: "boss@x.ro" });
    expect(screen.queryByRole("button", { name: "Superuser" })).toBeNull();
    expect(screen.queryByRole("button", { name: "Retrage" })).toBeNull();
    expect((within(boss).getByRole("button", { name: "Revocă" }) as HTMLButtonElement).disabled).toBe(true);
    expect(screen.getByText(/createsuperuser/)).toBeTruthy();
  });

  it("shows them to a superuser, not on himself, and grants trimmed and lower-case", async () => {
    const granted: unknown[] = [];
    service.use(
      http.get(`${BROWSER_API}/admin/platform-admins`, () => HttpResponse.json(admins(true))),
      http.post(`${BROWSER_API}/admin/platform-admins`, async ({ request }) => {
        granted.push(await request.json());
        return HttpResponse.json({ email: "new@x.ro" });
      }),
    );
    renderPage(<PlatformAdminsPage />);
    const self = await screen.findByRole("listitem", { name: "op@x.ro" });
    expect((within(self).getByRole("button", { name: "Retrage" }) as HTMLButtonElement).disabled).toBe(true);
    expect((within(self).getByRole("button", { name: "Revocă" }) as HTMLButtonElement).disabled).toBe(true);
    expect(within(screen.getByRole("listitem", { name: "ana@x.ro" })).getByRole("button", { name: "Superuser" })).toBeTruthy();
    fireEvent.change(screen.getByLabelText("Email administrator"), { target: { value: "  New@X.ro " } });
    fireEvent.click(screen.getByRole("button", { name: "Adaugă" }));
    await waitFor(() => expect(granted).toEqual([{ email: "new@x.ro" }]));
    expect(toasts.success).toHaveBeenCalledWith("new@x.ro este acum administrator platformă.");
  });
});

describe("push broadcast", () => {
  it("stays disabled with a title while no device is active", async () => {
    service.use(http.get(`${BROWSER_API}/admin/push/stats`, () => HttpResponse.json({ total_active: 0, ios: 0, android: 0, users: 0 })));
    renderPage(<PushBroadcastPage />);
    const button = await screen.findByRole("button", { name: "Trimite la 0 dispozitive" });
    fireEvent.change(screen.getByLabelText("Titlu"), { target: { value: "Anunț" } });
    expect((button as HTMLButtonElement).disabled).toBe(true);
  });
});

describe("billing", () => {
  it("tells a partial charge and the remainder in one toast", async () => {
    let requested = false;
    const row = {
      company_id: 3,
      name: "Logistic Demo SRL",
      currency: "RON",
      ai_charged_cents: 4500,
      ai_real_cents: 3000,
      ai_calls: 90,
      sms_charged_cents: 0,
      sms_count: 0,
      credit_cents: 0,
      total_owed_cents: 4500,
      has_card: true,
      usage_suspended: false,
      payment_requested: false,
    };
    service.use(
      http.get(`${BROWSER_API}/admin/billing/overview`, () =>
        HttpResponse.json({ summary: { anthropic_real_cents: 0, openai_real_cents: 0, ai_charged_cents: 4500, sms_charged_cents: 0, ai_margin_cents: 1500 }, tenants: [row] }),
      ),
      http.post(`${BROWSER_API}/admin/billing/3/request-payment`, () => {
        requested = true;
        return HttpResponse.json({ charged_cents: 2000, outstanding_cents: 2500, notified: true });
      }),
    );
    renderPage(<BillingPage />);
    const tr = await screen.findByRole("row", { name: "Logistic Demo SRL" });
    expect(screen.getByText("1 firme")).toBeTruthy();
    fireEvent.click(within(tr).getByRole("button", { name: "Cere plata" }));
    await waitFor(() => expect(toasts.success).toHaveBeenCalledWith("Încasat 20,00 RON. Rămâne 25,00 RON — anunț trimis."));
    expect(requested).toBe(true);
  });
});

describe("alerts", () => {
  it("moves a resolved alert out of the active list", async () => {
    const alert = { id: 9, severity: "error", category: "sms", title: "SMS eșuat", message: "x", count: 5, last_seen: "2026-12-18T10:00:00Z", company_name: null, user_email: null, last_notified_at: null, is_resolved: false, context: {} };
    service.use(
      http.get(`${BROWSER_API}/admin/alerts/config`, () => HttpResponse.json({ enabled: true, recipients: "", effective_recipients: ["op@x.ro"], sms_balance_threshold: 10, cooldown_minutes: 30, min_severity: "warning" })),
      http.get(`${BROWSER_API}/admin/alerts`, ({ request }) => {
        const resolved = new URL(request.url).searchParams.get("is_resolved") === "true";
        return HttpResponse.json({ items: alert.is_resolved === resolved ? [alert] : [] });
      }),
      http.post(`${BROWSER_API}/admin/alerts/9/resolve`, async ({ request }) => {
        expect(await request.json()).toEqual({ notes: "" });
        alert.is_resolved = true;
        return HttpResponse.json({});
      }),
    );
    renderPage(<AlertsPage />);
    const item = await screen.findByRole("listitem", { name: "SMS eșuat" });
    expect(within(item).getByText("×5")).toBeTruthy();
    expect(within(item).queryByRole("button", { name: "Detalii" })).toBeNull();
    expect(screen.getByPlaceholderText("Gol → superadminii: op@x.ro")).toBeTruthy();
    fireEvent.click(within(item).getByRole("button", { name: "Rezolvă" }));
    await screen.findByText("Nicio alertă activă. Totul funcționează. ✓");
    fireEvent.click(screen.getByRole("button", { name: "Vezi rezolvate" }));
    await screen.findByRole("listitem", { name: "SMS eșuat" });
  });
});

describe("a settings panel under a read that comes back", () => {
  it("keeps the typed cooldown through a resolve and another user's change, follows the rest and saves both", async () => {
    const config = { enabled: true, recipients: "a@x.ro", effective_recipients: ["a@x.ro"], sms_balance_threshold: 10, cooldown_minutes: 30, min_severity: "warning" };
    const alert = { id: 9, severity: "error", category: "sms", title: "SMS eșuat", message: "x", count: 1, last_seen: "2026-12-18T10:00:00Z", company_name: null, user_email: null, last_notified_at: null, is_resolved: false, context: {} };
    const saves: unknown[] = [];
    service.use(
      http.get(`${BROWSER_API}/admin/alerts/config`, () => HttpResponse.json(config)),
      http.get(`${BROWSER_API}/admin/alerts`, () => HttpResponse.json({ items: alert.is_resolved ? [] : [alert] })),
      http.post(`${BROWSER_API}/admin/alerts/9/resolve`, () => {
        alert.is_resolved = true;
        // Another operator changed the recipients and the threshold meanwhile.
        Object.assign(config, { recipients: "b@x.ro", sms_balance_threshold: 25 });
        return HttpResponse.json({});
      }),
      http.post(`${BROWSER_API}/admin/alerts/config`, async ({ request }) => {
        saves.push(await request.json());
        return HttpResponse.json({});
      }),
    );
    // The app's cache: every write the service took reads everything again.
    const client = createAppQueryClient();
    const stop = onWriteSent(() => void refreshAfterWrite(client));
    onTestFinished(stop);
    render(
      <QueryClientProvider client={client}>
        <AlertsPage />
      </QueryClientProvider>,
    );
    const cooldown = (await screen.findByLabelText("Cooldown (min)")) as HTMLInputElement;
    await waitFor(() => expect(cooldown.value).toBe("30"));
    fireEvent.change(cooldown, { target: { value: "45" } });
    fireEvent.click(within(await screen.findByRole("listitem", { name: "SMS eșuat" })).getByRole("button", { name: "Rezolvă" }));
    await screen.findByText("Nicio alertă activă. Totul funcționează. ✓");
    const recipients = screen.getByLabelText("Destinatari (email-uri separate prin virgulă)") as HTMLInputElement;
    await waitFor(() => expect(recipients.value).toBe("b@x.ro"));
    expect(cooldown.value).toBe("45");
    expect((screen.getByLabelText("Prag credit SMS") as HTMLInputElement).value).toBe("25");
    fireEvent.click(screen.getByRole("button", { name: "Salvează configurarea" }));
    await waitFor(() => expect(saves).toHaveLength(1));
    expect(saves[0]).toEqual({ enabled: true, recipients: "b@x.ro", sms_balance_threshold: 25, cooldown_minutes: 45, min_severity: "warning" });
  });
});

describe("tenants", () => {
  const tenant = {
    id: 1,
    name: "Demo Construct SRL",
    cui: "RO16000001",
    vat_number: "RO16000001",
    registration_number: "J40/1234/2015",
    country: "RO",
    address: "",
    city: "București",
    county: "București",
    postal_code: "",
    is_vat_payer: true,
    is_platform: true,
    is_active: true,
    users_count: 3,
    sms_enabled: false,
    sms_sent_count: 0,
    sms_unbilled_cents: 0,
    sms_currency: "RON",
    stripe_fee_percent: 2.5,
  };

  it("unmarks the platform company without asking and sends −1 for a cleared fee override", async () => {
    const calls: unknown[] = [];
    service.use(
      http.get(`${BROWSER_API}/admin/tenants`, () => HttpResponse.json({ items: [tenant], count: 1 })),
      http.post(`${BROWSER_API}/admin/tenants/1/platform-toggle`, async ({ request }) => {
        calls.push(await request.json());
        return HttpResponse.json({ is_platform: false });
      }),
      http.patch(`${BROWSER_API}/admin/tenants/1`, async ({ request }) => {
        calls.push(await request.json());
        return HttpResponse.json({});
      }),
    );
    renderPage(<TenantsPage />);
    const row = await screen.findByRole("row", { name: "Demo Construct SRL" });
    fireEvent.click(within(row).getByRole("button", { name: "Demarchează platforma" }));
    await waitFor(() => expect(toasts.success).toHaveBeenCalledWith("Firma platformei a fost demarcată."));
    expect(useDialogQueue.getState().queue).toHaveLength(0);

    fireEvent.click(within(row).getByRole("button", { name: "Editează" }));
    const fee = await screen.findByLabelText(/Comision Stripe/);
    expect((fee as HTMLInputElement).value).toBe("2.5");
    fireEvent.change(fee, { target: { value: "" } });
    fireEvent.click(screen.getByRole("button", { name: "Salvează" }));
    await waitFor(() => expect(calls).toHaveLength(2));
    expect(calls[1]).toMatchObject({ name: "Demo Construct SRL", stripe_fee_percent: -1 });
  });

  it("marks a company only after a confirmation, and deletes only on the exact name", async () => {
    const other = { ...tenant, id: 2, name: "Agro Demo SRL", is_platform: false };
    let deleted = 0;
    service.use(
      http.get(`${BROWSER_API}/admin/tenants`, () => HttpResponse.json({ items: [other], count: 1 })),
      http.post(`${BROWSER_API}/admin/tenants/2/platform-toggle`, () => HttpResponse.json({ is_platform: true })),
      http.delete(`${BROWSER_API}/admin/tenants/2`, ({ request }) => {
        expect(new URL(request.url).searchParams.get("hard")).toBe("true");
        deleted += 1;
        return new HttpResponse(null, { status: 204 });
      }),
    );
    renderPage(<TenantsPage />);
    const row = await screen.findByRole("row", { name: "Agro Demo SRL" });
    fireEvent.click(within(row).getByRole("button", { name: "Marchează platformă" }));
    expect(await answerDialog(true)).toContain("Agro Demo SRL");
    await waitFor(() => expect(toasts.success).toHaveBeenCalledWith("Firma platformei setată — din ea se emit toate facturile către tenanți (serie creată automat)."));

    fireEvent.click(within(row).getByRole("button", { name: "Șterge definitiv" }));
    await answerDialog("agro demo srl");
    await waitFor(() => expect(toasts.error).toHaveBeenCalledWith("Numele nu coincide — ștergere anulată."));
    fireEvent.click(within(row).getByRole("button", { name: "Șterge definitiv" }));
    await answerDialog("  Agro Demo SRL ");
    await waitFor(() => expect(toasts.success).toHaveBeenCalledWith("Tenant șters definitiv."));
    expect(deleted).toBe(1);
  });
});

describe("server tiles", () => {
  it("gives the load no percent and a grey bar without a core count, and marks a missing sensor", () => {
    renderPage(
      <ServerSection
        data={{ cpu_percent: null, cpu_count: null, load_avg: [1.5, 1, 0.5], mem: { used: 2.5 * 1024 ** 3, total: 8 * 1024 ** 3, percent: 31 }, disk: null, swap: null, temperature_c: null, uptime_seconds: 90_061 }}
      />,
    );
    expect(screen.getByText("? nuclee")).toBeTruthy();
    expect(screen.getByText("1.50")).toBeTruthy();
    expect(screen.getByTestId("bar-Load (1m)").dataset.colour).toBe("grey");
    expect(screen.getByTestId("bar-RAM").dataset.colour).toBe("green");
    expect(screen.getByText("indisp.")).toBeTruthy();
    expect(screen.getByText("senzor neexpus")).toBeTruthy();
    expect(screen.getByTestId("bar-Temperatură").dataset.colour).toBe("grey");
    expect(screen.getByText("2.5 GB")).toBeTruthy();
    expect(screen.getByText("1z 1h")).toBeTruthy();
  });
});
