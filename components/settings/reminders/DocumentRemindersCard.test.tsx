import { screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { http, HttpResponse } from "msw";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { renderPage, resetPageMocks, sonnerMock, toasts } from "@/components/auth/test-support";
import { BROWSER_API, resetWorld, signIn, startTestService } from "@/lib/api/testing";
import { DocumentRemindersCard } from "./DocumentRemindersCard";

vi.mock("sonner", () => sonnerMock());

const service = startTestService();

beforeEach(async () => {
  await resetWorld();
  resetPageMocks();
  signIn();
});

const invoiceRule = { enabled: true, email_enabled: true, sms_enabled: true, offsets_before: [-3], on_due: false, offsets_after: [], custom_text: "" };

function serve(settings: Record<string, unknown>) {
  const seen = { patches: [] as Array<Record<string, unknown>>, tests: [] as unknown[] };
  service.use(
    http.get(`${BROWSER_API}/notificari/memento`, () => HttpResponse.json(settings)),
    http.patch(`${BROWSER_API}/notificari/memento`, async ({ request }) => {
      const body = (await request.json()) as Record<string, unknown>;
      seen.patches.push(body);
      return HttpResponse.json({ ...body, sms_feature_enabled: settings.sms_feature_enabled });
    }),
    http.post(`${BROWSER_API}/notificari/memento/test`, async ({ request }) => {
      seen.tests.push(await request.json());
      return HttpResponse.json({ ok: false });
    }),
  );
  return seen;
}

describe("the document reminders card", () => {
  it("without the SMS service shows SMS off and disabled, but saves the stored SMS choice unchanged", async () => {
    const seen = serve({ invoice: invoiceRule, sms_feature_enabled: false });
    renderPage(<DocumentRemindersCard />);
    const invoices = await screen.findByRole("group", { name: "Facturi" });
    // The groups show before the stored rules arrive; the rule's switches come with them.
    const sms = await within(invoices).findByRole("switch", { name: "SMS (activează SMS platformă)" });
    expect(sms).toHaveAttribute("aria-checked", "false");
    expect(sms).toBeDisabled();
    expect(screen.getByText("Pentru SMS, activează „SMS platformă” mai sus.")).toBeInTheDocument();
    // A kind the service did not answer shows off.
    expect(within(screen.getByRole("group", { name: "Oferte" })).getByRole("switch", { name: "Oprit" })).toBeInTheDocument();

    const after = within(invoices).getByRole("group", { name: "Zile după scadență" });
    await userEvent.type(within(after).getByRole("spinbutton"), "7{Enter}");
    expect(within(after).getByText("7 z")).toBeInTheDocument();
    await userEvent.click(screen.getByRole("button", { name: "Salvează" }));
    await waitFor(() => expect(toasts.success).toHaveBeenCalledWith("Setări memento salvate."));
    expect(seen.patches[0].invoice).toEqual({ ...invoiceRule, offsets_after: [7] });
    expect(seen.patches[0].offer).toEqual({ enabled: false, email_enabled: true, sms_enabled: false, offsets_before: [], on_due: true, offsets_after: [], custom_text: "" });
    expect(Object.keys(seen.patches[0])).toEqual(["invoice", "proforma", "offer", "contract"]);
  });

  it("sends a test with only the kind, the channel and the recipient, and tells a refusal", async () => {
    const seen = serve({ sms_feature_enabled: true });
    renderPage(<DocumentRemindersCard />);
    const row = await screen.findByRole("group", { name: "Test memento" });
    const send = within(row).getByRole("button", { name: "Trimite test" });
    expect(send).toBeDisabled();
    await userEvent.selectOptions(within(row).getByLabelText("Tip document test"), "Oferte");
    await userEvent.selectOptions(within(row).getByLabelText("Canal test"), "SMS");
    await userEvent.type(within(row).getByPlaceholderText("telefon pentru test"), " 0722000111 ");
    await userEvent.click(send);
    await waitFor(() => expect(toasts.error).toHaveBeenCalledWith("Eșec trimitere."));
    expect(seen.tests).toEqual([{ doc_type: "offer", channel: "sms", to: "0722000111" }]);
  });
});
