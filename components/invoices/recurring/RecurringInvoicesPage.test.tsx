import { screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { http, HttpResponse } from "msw";
import { act } from "react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { navigationMock, renderPage, resetPageMocks, sonnerMock, toasts } from "@/components/auth/test-support";
import { BROWSER_API, resetWorld, signIn, startTestService } from "@/lib/api/testing";
import { useDialogQueue } from "@/lib/ui/dialog-queue";
import { RecurringInvoicesPage } from "./RecurringInvoicesPage";

vi.mock("next/navigation", () => navigationMock());
vi.mock("sonner", () => sonnerMock());

const service = startTestService();

const template = (over: Record<string, unknown>) => ({
  id: 1,
  name: "Recurentă — Client SRL",
  client_id: 3,
  client_name: "Client SRL",
  series_id: 1,
  series_code: "FV",
  currency: "RON",
  interval: "monthly",
  start_date: "2026-01-31",
  end_date: null,
  next_run_date: "2027-01-31",
  last_run_at: null,
  total_runs: 0,
  due_days: 15,
  send_email: true,
  send_sms: false,
  items: [],
  is_active: true,
  source_invoice_id: 10,
  ...over,
});

function serve(templates: ReturnType<typeof template>[]) {
  const seen = { generate: 0, patches: [] as unknown[], deletes: [] as string[] };
  let generatedToday = false;
  service.use(
    http.get(`${BROWSER_API}/facturi-recurente`, () => HttpResponse.json(templates)),
    http.post(`${BROWSER_API}/facturi-recurente/:id/genereaza-acum`, () => {
      seen.generate++;
      if (generatedToday) return HttpResponse.json({ detail: "already", code: "error" }, { status: 400 });
      generatedToday = true;
      return HttpResponse.json({ id: 99, document_number: "FV-0100" });
    }),
    http.patch(`${BROWSER_API}/facturi-recurente/:id`, async ({ request }) => {
      seen.patches.push(await request.json());
      return HttpResponse.json(templates[0]);
    }),
    http.delete(`${BROWSER_API}/facturi-recurente/:id`, ({ params }) => {
      seen.deletes.push(String(params.id));
      return new HttpResponse(null, { status: 204 });
    }),
  );
  return seen;
}

beforeEach(async () => {
  await resetWorld();
  signIn();
  resetPageMocks();
});

describe("the recurring templates page", () => {
  it("lists templates with their schedule, runs one now and reports a second run on the same day", async () => {
    const seen = serve([
      template({ last_run_at: "2026-12-01T08:00:00Z", total_runs: 3 }),
      template({ id: 2, name: "Pauzat", is_active: false, interval: "quarterly", next_run_date: null }),
    ]);
    renderPage(<RecurringInvoicesPage />);
    expect(await screen.findByText("2 șablon(e), 1 active")).toBeInTheDocument();
    const [active, paused] = screen.getAllByTestId("recurring-row");
    expect(within(active).getByText("31.01.2027")).toBeInTheDocument();
    expect(within(active).getByText("Lunar")).toBeInTheDocument();
    expect(within(active).getByText(/^01\.12\.2026.*\(3×\)$/)).toBeInTheDocument();
    expect(within(paused).getByText("Trimestrial")).toBeInTheDocument();
    expect(within(paused).getAllByText("—").length).toBeGreaterThanOrEqual(2);
    expect(within(paused).getByText("Pauză")).toBeInTheDocument();
    // A paused template cannot run, but can be rescheduled and deleted.
    expect(within(paused).queryByRole("button", { name: "Generează acum" })).not.toBeInTheDocument();
    expect(within(paused).getByRole("button", { name: "Schimbă data următoarei generări" })).toBeInTheDocument();
    expect(within(paused).getByRole("button", { name: "Șterge șablonul" })).toBeInTheDocument();

    await userEvent.click(within(active).getByRole("button", { name: "Generează acum" }));
    await waitFor(() => expect(toasts.success).toHaveBeenCalledWith("Factură generată: FV-0100."));
    await userEvent.click(within(active).getByRole("button", { name: "Generează acum" }));
    await waitFor(() => expect(toasts.error).toHaveBeenCalledWith("Există deja o factură generată din acest șablon pentru azi."));
    expect(seen.generate).toBe(2);
  });

  it("pauses, reschedules and deletes after the confirmation", async () => {
    const seen = serve([template({})]);
    renderPage(<RecurringInvoicesPage />);
    const row = (await screen.findAllByTestId("recurring-row"))[0];
    await userEvent.click(within(row).getByRole("button", { name: "Pune pe pauză" }));
    await waitFor(() => expect(toasts.success).toHaveBeenCalledWith("Șablon pus pe pauză."));
    expect(seen.patches[0]).toEqual({ is_active: false });

    await userEvent.click(within(row).getByRole("button", { name: "Schimbă data următoarei generări" }));
    const dialog = await screen.findByRole("dialog");
    expect(within(dialog).getByText("Șablon: Recurentă — Client SRL")).toBeInTheDocument();
    const input = within(dialog).getByLabelText("Data") as HTMLInputElement;
    expect(input.value).toBe("2027-01-31");
    await userEvent.clear(input);
    expect(within(dialog).getByRole("button", { name: "Salvează" })).toBeDisabled();
    await userEvent.type(input, "2027-02-15");
    await userEvent.click(within(dialog).getByRole("button", { name: "Salvează" }));
    await waitFor(() => expect(toasts.success).toHaveBeenCalledWith("Data următoarei generări actualizată."));
    expect(seen.patches[1]).toEqual({ next_run_date: "2027-02-15" });

    await userEvent.click(within(row).getByRole("button", { name: "Șterge șablonul" }));
    const question = useDialogQueue.getState().queue[0];
    expect(question.message).toBe('Ștergi șablonul „Recurentă — Client SRL"? Facturile deja emise rămân neatinse.');
    act(() => useDialogQueue.getState().answer(question.id, true));
    await waitFor(() => expect(toasts.success).toHaveBeenCalledWith("Șablon șters."));
    expect(seen.deletes).toEqual(["1"]);
  });

  it("shows the empty state", async () => {
    serve([]);
    renderPage(<RecurringInvoicesPage />);
    expect(await screen.findByText("Niciun șablon recurent")).toBeInTheDocument();
    expect(screen.getByText("Niciun șablon")).toBeInTheDocument();
  });
});
