import { screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { http, HttpResponse } from "msw";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { navigationMock, renderPage, resetPageMocks, sonnerMock, toasts } from "@/components/auth/test-support";
import { BROWSER_API, resetWorld, signIn, startTestService } from "@/lib/api/testing";
import { CommunicationSettingsPage } from "./CommunicationSettingsPage";

vi.mock("next/navigation", () => navigationMock());
vi.mock("sonner", () => sonnerMock());

const service = startTestService();

beforeEach(async () => {
  await resetWorld();
  resetPageMocks();
  signIn();
});

function serve({ channelFails = false } = {}) {
  const seen = { patches: [] as unknown[], smtp: [] as unknown[], thresholds: [] as unknown[] };
  let channel = "email";
  let smtpConfigured = false;
  service.use(
    http.get(`${BROWSER_API}/companies/current/settings`, () =>
      HttpResponse.json({ invoicing: {}, branding: {}, portal: {}, notifications: { invoice_send_channel: channel } }),
    ),
    http.patch(`${BROWSER_API}/companies/current/settings`, async ({ request }) => {
      const body = (await request.json()) as { notifications: { invoice_send_channel: string } };
      seen.patches.push(body);
      if (channelFails) return HttpResponse.json({ detail: "Nu ai drept de modificare." }, { status: 403 });
      channel = body.notifications.invoice_send_channel;
      return HttpResponse.json({});
    }),
    http.get(`${BROWSER_API}/notificari/email-sender`, () => HttpResponse.json({ from_name: "", company_name: "Firma A" })),
    http.get(`${BROWSER_API}/integrations/smtp/status`, () => HttpResponse.json({ configured: smtpConfigured, from_email: smtpConfigured ? "office@firma.ro" : null })),
    http.post(`${BROWSER_API}/integrations/smtp/config`, async ({ request }) => {
      seen.smtp.push(await request.json());
      smtpConfigured = true;
      return HttpResponse.json({ configured: true });
    }),
    http.get(`${BROWSER_API}/integrations/sms-platforma/status`, () =>
      HttpResponse.json({ available: true, enabled: true, price_per_sms_cents: 15, sent_count: 3, unbilled_cents: 60, has_card: true }),
    ),
    http.get(`${BROWSER_API}/integrations/sms-platforma/billing`, () =>
      HttpResponse.json({ balance_cents: 60, balance_count: 2, currency: "RON", threshold_cents: 10000, threshold_cap_cents: 50000, has_card: true, trusted: false }),
    ),
    http.post(`${BROWSER_API}/integrations/sms-platforma/threshold`, async ({ request }) => {
      seen.thresholds.push(await request.json());
      return HttpResponse.json({});
    }),
    http.get(`${BROWSER_API}/integrations/ai-platforma/status`, () => HttpResponse.json({ available: false })),
  );
  return seen;
}

describe("the communication page", () => {
  it("shows the stored channel again when its save is refused", async () => {
    const seen = serve({ channelFails: true });
    renderPage(<CommunicationSettingsPage />);
    const group = await screen.findByRole("radiogroup", { name: "Trimitere factură către client" });
    const email = within(group).getByRole("radio", { name: /Doar email/ });
    await waitFor(() => expect(email).toHaveAttribute("aria-checked", "true"));
    await userEvent.click(email);
    expect(seen.patches).toEqual([]);
    await userEvent.click(within(group).getByRole("radio", { name: /Doar SMS/ }));
    await waitFor(() => expect(toasts.error).toHaveBeenCalledWith("Nu ai drept de modificare."));
    expect(seen.patches).toEqual([{ notifications: { invoice_send_channel: "sms" } }]);
    expect(email).toHaveAttribute("aria-checked", "true");
  });

  it("saves SMTP from the defaults and reopens it with an empty password", async () => {
    const seen = serve();
    renderPage(<CommunicationSettingsPage />);
    await userEvent.click(await screen.findByRole("button", { name: "Configurează" }));
    await userEvent.type(screen.getByLabelText("Host *"), "smtp.firma.ro");
    await userEvent.type(screen.getByLabelText("Username *"), "office");
    await userEvent.type(screen.getByLabelText("Password *"), "s3cret");
    await userEvent.type(screen.getByLabelText("From email *"), "office@firma.ro");
    await userEvent.click(within(screen.getByRole("group", { name: "Configurare SMTP" })).getByRole("button", { name: "Salvează" }));
    await waitFor(() => expect(toasts.success).toHaveBeenCalledWith("SMTP salvat."));
    expect(seen.smtp).toEqual([
      { host: "smtp.firma.ro", port: 587, username: "office", password: "s3cret", use_tls: true, use_ssl: false, from_email: "office@firma.ro", from_name: "" },
    ]);
    await userEvent.click(await screen.findByRole("button", { name: "Modifică" }));
    expect(screen.getByLabelText("Password *")).toHaveValue("");
    expect(screen.getByText("Activ acum: serverul tău (office@firma.ro)")).toBeInTheDocument();
  });

  it("keeps the SMS threshold's save off while it equals the stored one, and sends cents", async () => {
    const seen = serve();
    renderPage(<CommunicationSettingsPage />);
    const box = await screen.findByRole("spinbutton", { name: /Limită de auto-facturare/ });
    await waitFor(() => expect(box).toHaveValue(100));
    const save = within(box.closest("label")!).getByRole("button", { name: "Salvează" });
    expect(save).toBeDisabled();
    await userEvent.clear(box);
    await userEvent.type(box, "25");
    await userEvent.click(save);
    await waitFor(() => expect(seen.thresholds).toEqual([{ threshold_cents: 2500 }]));
    expect(screen.getByText("Asistentul AI nu este disponibil momentan pe platformă. Nivelul gratuit (scor sănătate, sugestii) rămâne activ oricum.")).toBeInTheDocument();
  });
});
