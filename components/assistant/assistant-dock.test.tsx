import { act, render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { delay, http, HttpResponse } from "msw";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { BROWSER_API, enterDesktop, resetWorld, setBrowserOnline, setOfflineMode, signIn, startTestService } from "@/lib/api/testing";
import { countOutbox } from "@/lib/offline/outbox";
import { useAuthStore } from "@/lib/auth/store";
import { abortPendingAnswer } from "@/lib/assistant/conversation";
import { useCopilotStore } from "@/lib/assistant/store";
import { AssistantDock } from "./assistant-dock";

let pathname = "/dashboard";
const push = vi.fn();
vi.mock("next/navigation", () => ({ usePathname: () => pathname, useRouter: () => ({ push, replace: vi.fn() }) }));

const server = startTestService();

type ChatBody = { message: string; history: Array<{ role: string; text: string }>; context: unknown };
let chats: ChatBody[];
let executed: Array<{ path: string; body: unknown }>;

function answerWith(reply: Record<string, unknown> | (() => Promise<Response> | Response)) {
  server.use(
    http.post(`${BROWSER_API}/assistant/chat`, async ({ request }) => {
      chats.push((await request.json()) as ChatBody);
      return typeof reply === "function" ? reply() : HttpResponse.json(reply);
    }),
  );
}

/** Register before answerWith: later handlers take precedence, and this one takes every POST. */
function serveExecution(status = 201) {
  server.use(
    http.post(`${BROWSER_API}/*`, async ({ request }) => {
      const url = new URL(request.url);
      executed.push({ path: url.pathname.replace(/^\/api/, "") + url.search, body: await request.json() });
      return status < 300 ? HttpResponse.json({ id: 1 }, { status }) : HttpResponse.json({ detail: "Nu" }, { status });
    }),
  );
}

function renderDock() {
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  const invalidate = vi.spyOn(client, "invalidateQueries");
  const view = render(
    <QueryClientProvider client={client}>
      <AssistantDock />
    </QueryClientProvider>,
  );
  const rerender = () =>
    view.rerender(
      <QueryClientProvider client={client}>
        <AssistantDock />
      </QueryClientProvider>,
    );
  return { invalidate, rerender, view };
}

async function openAndAsk(user: ReturnType<typeof userEvent.setup>, text: string) {
  if (!screen.queryByPlaceholderText("Scrie o comandă sau o întrebare…")) {
    await user.click(screen.getByRole("button", { name: "Deschide asistentul AI" }));
  }
  const field = screen.getByPlaceholderText("Scrie o comandă sau o întrebare…");
  await user.type(field, text);
  await user.keyboard("{Enter}");
}

describe("assistant dock", () => {
  beforeEach(async () => {
    await resetWorld();
    abortPendingAnswer();
    useCopilotStore.setState({ open: false, minimized: false, messages: [], contextChanged: false, queued: null });
    pathname = "/dashboard";
    push.mockReset();
    chats = [];
    executed = [];
    signIn();
  });

  it("shows only while a user is signed in", () => {
    useAuthStore.setState({ user: null });
    renderDock();
    expect(screen.queryByRole("button", { name: "Deschide asistentul AI" })).toBeNull();
  });

  it("opens with the starters, which fill the field; a one-character message is not sent", async () => {
    const user = userEvent.setup();
    answerWith({ answer: "x" });
    renderDock();
    await user.click(screen.getByRole("button", { name: "Deschide asistentul AI" }));
    expect(screen.getByText("Întreabă-mă orice sau spune-mi ce să fac: caut date, navighez sau pregătesc o factură.")).toBeInTheDocument();
    await user.click(screen.getByRole("button", { name: "Caută clientul" }));
    const field = screen.getByPlaceholderText("Scrie o comandă sau o întrebare…");
    expect(field).toHaveValue("Caută clientul ");

    await user.clear(field);
    await user.type(field, " a ");
    await user.keyboard("{Enter}");
    expect(chats).toEqual([]);
    expect(screen.queryByText("a", { selector: "p" })).toBeNull();
  });

  it("sends the question with the recent history and help context, and shows the answer, its table, button and source", async () => {
    const user = userEvent.setup();
    answerWith({
      answer: "Am găsit 1 client.",
      data: Array.from({ length: 10 }, (_, i) => ({ nume: `Client ${i}`, cui: `RO${i}` })),
      action: { label: "Deschide clienți", href: "/clienti" },
      used_provider: "router",
    });
    renderDock();
    await openAndAsk(user, "Caută clientul Alfa");
    expect(await screen.findByText("Am găsit 1 client.")).toBeInTheDocument();
    expect(chats[0]).toMatchObject({ message: "Caută clientul Alfa", history: [] });
    expect(chats[0].context).toHaveLength(3);
    expect((chats[0].context as string[])[0]).toMatch(/^# Clienți \(\/clienti\)\n/);
    expect(screen.getAllByRole("row")).toHaveLength(8);
    expect(screen.getByText("răspuns intern")).toBeInTheDocument();
    await user.click(screen.getByRole("button", { name: "Deschide clienți" }));
    expect(push).toHaveBeenCalledWith("/clienti");

    await openAndAsk(user, "Și soldul?");
    await screen.findAllByText("Am găsit 1 client.");
    await waitFor(() => expect(chats).toHaveLength(2));
    expect(chats[1].history).toEqual([
      { role: "user", text: "Caută clientul Alfa" },
      { role: "assistant", text: "Am găsit 1 client." },
    ]);
  });

  it("shows the service's answer as text, never as markup, and offers no button to another site", async () => {
    const user = userEvent.setup();
    answerWith({ answer: '<img src=x onerror="alert(1)"><b>gras</b>', action: { label: "Du-mă", href: "https://evil.example" } });
    const { view } = renderDock();
    await openAndAsk(user, "salut");
    expect(await screen.findByText('<img src=x onerror="alert(1)"><b>gras</b>')).toBeInTheDocument();
    expect(view.container.ownerDocument.querySelector("section img, section b")).toBeNull();
    expect(screen.queryByRole("button", { name: "Du-mă" })).toBeNull();
  });

  it("a page change while an answer is pending ends it with the interruption text, not the error text", async () => {
    const user = userEvent.setup();
    answerWith(async () => {
      await delay("infinite");
      return HttpResponse.json({ answer: "prea târziu" });
    });
    const { rerender } = renderDock();
    await openAndAsk(user, "Care e soldul lui Alfa");
    expect(await screen.findByText("Mă gândesc…")).toBeInTheDocument();

    pathname = "/facturi";
    rerender();
    expect(await screen.findByText("Întrerupt — ai schimbat pagina.")).toBeInTheDocument();
    expect(screen.queryByText("Asistentul nu a putut răspunde acum.")).toBeNull();
    expect(screen.getByText("Ai schimbat pagina — contextul s-a actualizat.")).toBeInTheDocument();

    answerWith({ answer: "Gata." });
    await openAndAsk(user, "din nou");
    expect(await screen.findByText("Gata.")).toBeInTheDocument();
    expect(screen.queryByText("Ai schimbat pagina — contextul s-a actualizat.")).toBeNull();
  });

  it("a failed answer says the assistant could not answer", async () => {
    const user = userEvent.setup();
    answerWith(() => HttpResponse.json({ detail: "boom" }, { status: 500 }));
    renderDock();
    await openAndAsk(user, "salut");
    expect(await screen.findByText("Asistentul nu a putut răspunde acum.")).toBeInTheDocument();
    expect(screen.queryByText("Întrerupt — ai schimbat pagina.")).toBeNull();
  });

  it("a question asked while offline says the assistant could not answer and is not kept for later", async () => {
    const user = userEvent.setup();
    enterDesktop();
    signIn();
    setOfflineMode(true);
    setBrowserOnline(false);
    server.use(http.post("*/assistant/chat", () => HttpResponse.error()));
    renderDock();
    await openAndAsk(user, "salut");
    expect(await screen.findByText("Asistentul nu a putut răspunde acum.")).toBeInTheDocument();
    expect(await countOutbox()).toBe(0);
  });

  it("a company change ends the pending answer and clears the conversation", async () => {
    const user = userEvent.setup();
    answerWith(async () => {
      await delay("infinite");
      return HttpResponse.json({ answer: "prea târziu" });
    });
    renderDock();
    await openAndAsk(user, "Care e soldul lui Alfa");
    await screen.findByText("Mă gândesc…");
    act(() => useAuthStore.getState().setSelectedCompany(2));
    await waitFor(() => expect(screen.queryByText("Care e soldul lui Alfa")).toBeNull());
    expect(screen.queryByText("Mă gândesc…")).toBeNull();
    expect(useCopilotStore.getState().messages).toEqual([]);
  });

  it("sends a question handed over by the palette as soon as the dock opens", async () => {
    answerWith({ answer: "Deschid lista de facturi." });
    renderDock();
    act(() => useCopilotStore.getState().ask("Deschide facturi"));
    expect(await screen.findByText("Deschid lista de facturi.")).toBeInTheDocument();
    expect(chats.map((c) => c.message)).toEqual(["Deschide facturi"]);
    expect(useCopilotStore.getState().queued).toBeNull();
  });

  it.each([
    ["/facturi/draft", "/facturi"],
    ["/agenda/cards", "/agenda/cards"],
  ])("a proposal for %s runs only after Confirmă, then reloads the data and opens %s", async (endpoint, page) => {
    const user = userEvent.setup();
    serveExecution();
    answerWith({ answer: "Pregătit.", proposal: { endpoint, payload: { client_name: "Alfa" } } });
    const { invalidate } = renderDock();
    await openAndAsk(user, "Fă o factură pentru Alfa");
    expect(await screen.findByText(`POST ${endpoint}`)).toBeInTheDocument();
    expect(executed).toEqual([]);

    await user.click(screen.getByRole("button", { name: "Confirmă" }));
    expect(await screen.findByText("Executat.")).toBeInTheDocument();
    expect(executed).toEqual([{ path: endpoint, body: { client_name: "Alfa" } }]);
    expect(invalidate).toHaveBeenCalledWith();
    expect(push).toHaveBeenCalledWith(page);
    expect(screen.queryByRole("button", { name: "Confirmă" })).toBeNull();
  });

  it("a proposal confirmed while offline fails instead of being kept for later", async () => {
    const user = userEvent.setup();
    enterDesktop();
    signIn();
    setOfflineMode(true);
    server.use(
      http.post("*/assistant/chat", () =>
        HttpResponse.json({ answer: "Pregătit.", proposal: { endpoint: "/facturi/draft", payload: { client_name: "Alfa" } } }),
      ),
    );
    renderDock();
    await openAndAsk(user, "Fă o factură pentru Alfa");
    await screen.findByText("POST /facturi/draft");
    setBrowserOnline(false);
    server.use(http.post("*/facturi/draft", () => HttpResponse.error()));
    await user.click(screen.getByRole("button", { name: "Confirmă" }));
    expect(await screen.findByText("Nu am putut executa acțiunea.")).toBeInTheDocument();
    expect(screen.queryByText("Executat.")).toBeNull();
    expect(await countOutbox()).toBe(0);
  });

  it("Anulează drops a proposal without calling anything", async () => {
    const user = userEvent.setup();
    serveExecution();
    answerWith({ answer: "Pregătit.", proposal: { endpoint: "/facturi/draft", payload: {} } });
    renderDock();
    await openAndAsk(user, "Fă o factură pentru Alfa");
    await user.click(await screen.findByRole("button", { name: "Anulează" }));
    expect(screen.getByText("Anulat.")).toBeInTheDocument();
    expect(executed).toEqual([]);
    expect(push).not.toHaveBeenCalled();
  });

  it("a proposal whose operation fails says so", async () => {
    const user = userEvent.setup();
    serveExecution(500);
    answerWith({ answer: "Pregătit.", proposal: { endpoint: "/facturi/draft", payload: {} } });
    renderDock();
    await openAndAsk(user, "Fă o factură pentru Alfa");
    await user.click(await screen.findByRole("button", { name: "Confirmă" }));
    expect(await screen.findByText("Nu am putut executa acțiunea.")).toBeInTheDocument();
    expect(push).not.toHaveBeenCalled();
  });

  it.each(["//evil.example/x", "https://evil.example/api/x", "/../auth/logout", "/%2e%2e/auth/logout", "/facturi\\draft", "facturi/draft"])(
    "a proposal for %j is refused: no confirmation and no call",
    async (endpoint) => {
      const user = userEvent.setup();
      serveExecution();
      answerWith({ answer: "Pregătit.", proposal: { endpoint, payload: {} } });
      renderDock();
      await openAndAsk(user, "Fă o factură pentru Alfa");
      expect(await screen.findByText("Nu am putut executa acțiunea.")).toBeInTheDocument();
      expect(screen.queryByRole("button", { name: "Confirmă" })).toBeNull();
      expect(executed).toEqual([]);
    },
  );

  it("minimises, and closes back to the round button keeping the conversation", async () => {
    const user = userEvent.setup();
    answerWith({ answer: "Bună!" });
    renderDock();
    await openAndAsk(user, "salut");
    await screen.findByText("Bună!");
    await user.click(screen.getByRole("button", { name: "Minimizează" }));
    expect(screen.queryByText("Bună!")).toBeNull();
    await user.click(screen.getByRole("button", { name: "Minimizează" }));
    expect(screen.getByText("Bună!")).toBeInTheDocument();
    await user.click(screen.getByRole("button", { name: "Închide" }));
    await user.click(screen.getByRole("button", { name: "Deschide asistentul AI" }));
    expect(screen.getByText("Bună!")).toBeInTheDocument();
  });
});
