import * as React from "react";
import { screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { http, HttpResponse } from "msw";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { location, navigationMock, renderPage, resetPageMocks, toasts } from "@/components/auth/test-support";
import { BROWSER_API, DESKTOP_API, enterDesktop, resetWorld, setOfflineMode, signIn, startTestService } from "@/lib/api/testing";
import { countOutbox } from "@/lib/offline/outbox";
import { ContractEditPage } from "./ContractEditPage";

vi.mock("next/navigation", () => navigationMock());
vi.mock("sonner", async () => (await import("@/components/auth/test-support")).sonnerMock());
vi.mock("@/lib/ui/use-path-segment", () => ({ usePathSegment: () => "101" }));
// The editor has its own tests; here it shows what it was given and hands over a fake editor.
vi.mock("./editor/ContractEditor", () => ({
  ContractEditor: (props: { content: { content?: Array<{ content?: Array<{ text?: string }> }> }; editable?: boolean; onEditorReady?: (e: unknown) => void }) => {
    const text = (props.content?.content ?? []).map((n) => (n.content ?? []).map((c) => c.text ?? "").join("")).join("|");
    const ready = props.onEditorReady;
    React.useEffect(() => {
      ready?.({ commands: { setContent: vi.fn() }, on: vi.fn(), state: { selection: { empty: true }, doc: { descendants: () => undefined } } });
      // Once, as the real editor does.
      // eslint-disable-next-line react-hooks/exhaustive-deps
    }, []);
    return <div data-testid="editor" data-editable={String(props.editable)}>{text}</div>;
  },
}));

const service = startTestService();

const contract = (over: Record<string, unknown> = {}) => ({
  id: "101",
  number: "CTR-1",
  name: "Web",
  kind: "contract",
  source_type: "digital",
  status: "draft",
  currency: "RON",
  client_id: 1,
  client_name_snapshot: "Alfa SRL",
  content: { type: "doc", content: [{ type: "paragraph", content: [{ type: "text", text: "Textul contractului" }] }] },
  ...over,
});

beforeEach(async () => {
  await resetWorld();
  signIn();
  resetPageMocks();
});

describe("the contract edit page", () => {
  it("opens a sent contract read-only with the banner and none of the four actions", async () => {
    service.use(http.get(`${BROWSER_API}/contracte/101`, () => HttpResponse.json(contract({ status: "sent_to_client" }))));
    renderPage(<ContractEditPage />);
    expect(await screen.findByText(/— read-only\. Pentru modificări creează o copie nouă\./)).toHaveTextContent("Contract în status Trimis la client — read-only.");
    expect(screen.queryByRole("button", { name: "Salvează" })).toBeNull();
    expect(screen.queryByRole("button", { name: "Preview PDF" })).toBeNull();
    expect((await screen.findByTestId("editor")).dataset.editable).toBe("false");
    expect(screen.getByLabelText("Nume contract")).toBeDisabled();
  });

  it("applies ?template_id= once, waits for a manual save and saves the form with the contract's name for an empty one", async () => {
    location.search = "template_id=tpl-1";
    const patches: Array<Record<string, unknown>> = [];
    service.use(
      http.get(`${BROWSER_API}/contracte/101`, () => HttpResponse.json(contract({ valid_until: "2027-01-01" }))),
      http.get(`${BROWSER_API}/sabloane-contracte/tpl-1`, () =>
        HttpResponse.json({ id: "tpl-1", name: "NDA", category: "nda", content: { type: "doc", content: [{ type: "paragraph", content: [{ type: "text", text: "Text NDA" }] }] } }),
      ),
      http.get(`${BROWSER_API}/contracte/role-suggestions`, () => HttpResponse.json(["Furnizor", "Prestator"])),
      http.patch(`${BROWSER_API}/contracte/101`, async ({ request }) => {
        patches.push((await request.json()) as Record<string, unknown>);
        return HttpResponse.json(contract());
      }),
    );
    renderPage(<ContractEditPage />);
    await waitFor(() => expect(toasts.info).toHaveBeenCalledWith('Șablon „NDA" aplicat. Salvează cu butonul de sus când e gata.'));
    expect(await screen.findByTestId("editor")).toHaveTextContent("Text NDA");
    expect(screen.getByRole("status")).toHaveTextContent("Modificat (autosave în max 30s)");
    await userEvent.clear(screen.getByLabelText("Nume contract"));
    await userEvent.clear(screen.getByLabelText("Valabil până la"));
    await userEvent.click(screen.getByRole("button", { name: "Salvează" }));
    await waitFor(() => expect(patches).toHaveLength(1));
    expect(patches[0]).toMatchObject({ name: "Web", client_id: 1, content: { type: "doc", content: [{ type: "paragraph", content: [{ type: "text", text: "Text NDA" }] }] } });
    expect("valid_until" in patches[0]).toBe(false);
    await waitFor(() => expect(screen.getByRole("status")).toHaveTextContent(/^Salvat la \d{2}:\d{2}$/));
    expect(screen.getByRole("button", { name: "Salvează" })).toBeDisabled();
    expect(toasts.info).toHaveBeenCalledTimes(1);
  });

  it("says a save kept by the outbox waits, keeps the contract shown and never says it was saved", async () => {
    enterDesktop();
    signIn();
    setOfflineMode(true);
    service.use(
      http.get(`${DESKTOP_API}/contracte/101`, () => HttpResponse.json(contract())),
      http.get(`${DESKTOP_API}/contracte/role-suggestions`, () => HttpResponse.json([])),
      http.patch(`${DESKTOP_API}/contracte/101`, () => HttpResponse.error()),
    );
    renderPage(<ContractEditPage />);
    await userEvent.type(await screen.findByLabelText("Nume contract"), " nou");
    await userEvent.click(screen.getByRole("button", { name: "Salvează" }));
    await waitFor(() => expect(screen.getByRole("status")).toHaveTextContent("Fără conexiune: contractul se trimite când revine rețeaua."));
    expect(await countOutbox()).toBe(1);
    expect(screen.getByRole("status")).not.toHaveTextContent("Salvat la");
    // The header still shows the contract the service holds, not the provisional answer.
    expect(screen.getByRole("heading", { level: 1 })).toHaveTextContent("CTR-1 — Web");
    expect(screen.getByRole("button", { name: "Salvează" })).toBeDisabled();
  });
});
