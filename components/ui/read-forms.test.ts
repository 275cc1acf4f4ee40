import { readdirSync, readFileSync } from "node:fs";
import { join, relative } from "node:path";
import ts from "typescript";
import { describe, expect, it } from "vitest";

// A component's state that starts from a value of its render (a prop, a query's answer) keeps that
// value for good: a form drawn from the cache and read again a moment later, a queued edit shown
// on the read, a replay, would leave it saying what the read said first, and the next save would
// send it back. Set again from the render in an effect, or drawn afresh whenever the read changes
// (keyed by it), it throws away what the user typed instead. Such state goes through
// `useReadForm`, which keeps the fields the user changed and refills the rest. The states below
// start from, or are set from, a render value that is not a read.

const ROOT = join(__dirname, "..", "..");

const NOT_A_READ: Record<string, string> = {
  "components/accounting/common.tsx text": "an input's own text, set again from `value` by its effect",
  "components/documents/NumberInput.tsx text": "an input's own text, set again from `value` whenever it is not focused",
  "components/agenda/KanbanBoard.tsx lists": "the board's drag copy, rebuilt from each new board by its effect, never during a drag",
  "components/agriculture/FarmMap.tsx ring": "the ring being drawn on the map, started from the dialog's boundary (which follows the read)",
  "components/agriculture/ParcelDialogs.tsx form": "the overlay form starts from the constant blank overlay",
  "components/analytics/AiAdvicePanel.tsx shown": "the advice shown, replaced by the AI's answer on request",
  "components/analytics/kit.tsx state": "a period preset named by the page",
  "components/clients/TaxIdField.tsx settled": "the typed text after a pause (a debounce)",
  "components/menu/command-palette-panel.tsx debounced": "the typed text after a pause (a debounce)",
  "components/contracts/ContractSigningDialog.tsx choice": "the opening method, from whether the desktop program runs",
  "components/contracts/ContractsPage.tsx formOpen": "whether the address asked for the form",
  "components/contracts/editor/ContractEditor.tsx colour": "the colour picker's own choice",
  "components/docvia/DocviaDocumentBrowser.tsx applied": "the period named by the address",
  "components/docvia/DocviaDocumentBrowser.tsx draft": "the period being typed before it is applied",
  "components/help/help-center-page.tsx expanded": "the help sections open for the article in the address",
  "components/hr/MedicalLeavePage.tsx year": "today's date",
  "components/hr/MedicalLeavePage.tsx month": "today's date",
  "components/hr/PayrollPage.tsx period": "today's date",
  "components/hr/TimesheetPage.tsx period": "today's date",
  "components/sales-agents/SalesAgentsPage.tsx year": "today's date",
  "components/sales-agents/SalesAgentsPage.tsx month": "today's date",
  "components/menu/user-menu-dropdown.tsx open": "whether the menu opens already open",
  "components/offers/AuthenticatedImage.tsx state": "an image's download, started again for a new address",
  "components/ui/authenticated-image.tsx state": "an image's download, started again for a new address",
  "components/public-contract/PublicContractPage.tsx tab": "the tab named by the page",
  "components/ui/date-calendar-panel.tsx month": "the month the calendar opens on",
  "components/tollshop/VignetaBulgariaClient.tsx catalog": "the shop's catalogue built into the page, replaced by the live one",
  "components/tollshop/VignetaBulgariaClient.tsx category": "the first category of the built-in catalogue",
  "components/tollshop/VignetaBulgariaClient.tsx duration": "the first duration of the built-in catalogue",
  "components/tollshop/VignetaBulgariaClient.tsx plateCountry": "the country of the page's language",
  "components/documents/DocumentForm.tsx fallbackCodes": "the document kind's fixed series codes",
  "components/documents/DocumentForm.tsx infoOpen": "whether the notes section opens unfolded",
  "components/documents/DocumentForm.tsx settingsApplied": "whether the company's defaults were laid on the form",
  "components/documents/DocumentForm.tsx snapshot": "the unsaved-changes baseline, moved along when a new read refills the form",
  // The editors below keep their own unsaved state, with their autosave and leave warning, and take
  // the read again only when they are opened anew.
  "components/contracts/ContractEditPage.tsx doc": "the contract editor's document, kept by its autosave",
  "components/contracts/ContractEditPage.tsx valueText": "the contract editor's value field, kept by its autosave",
  "components/offers/OfferBlockEditor.tsx blocks": "the offer editor's blocks, kept by its autosave",
  "components/offers/OfferBlockEditor.tsx text": "a block's own height field",
  // Set in effects from what is not a read.
  "components/admin/vignette/VignetteOrdersTab.tsx page": "the list's page, kept within the rows there are",
  "components/docvia/DocviaAccessPage.tsx session": "the browser's stored session for the address's token",
  "components/docvia/DocviaAccessPage.tsx sessionFor": "the token that session belongs to",
  "components/menu/side-menu.tsx openSlug": "the menu section of the address, opened on each route change",
  "components/tollshop/TollSuccessPage.tsx ready": "the address's query and the visitor's language, known only in the browser",
  "components/tollshop/TollSuccessPage.tsx t": "the texts of the visitor's language",
  "components/ui/date-calendar-panel.tsx place": "where the calendar sits under its field",
  "components/ui/dialog-host-view.tsx text": "the starting text of each new question the dialog queue asks",
  "components/admin/vignette/order-alarm-desk.tsx alarm": "the newest order the alarm rings for",
  "components/auth/slider/SliderChallenge.tsx renderedWidth": "the slider's drawn width",
  "components/contracts/editor/SearchBar.tsx current": "the match of the search being shown",
  "components/invoices/InvoicesPage.tsx openId": "the invoice the address asks to open, once the list holds it",
  "components/offers/OfferPreview.tsx width": "the preview's measured size",
  "components/offers/OfferPreview.tsx height": "the preview's measured size",
  "components/tollshop/TollSuccessPage.tsx order": "the order's state, polled until it is settled",
  "components/tollshop/VignetteCartBar.tsx codes": "the cart's codes that are still on sale",
  "components/transport/DispatchModal.tsx vehicleId": "the suggested vehicle, taken only while the user has picked none",
  "components/transport/DispatchModal.tsx driverId": "the suggested driver, taken only while the user has picked none",
};

function sources(dir: string): string[] {
  return readdirSync(join(ROOT, dir), { withFileTypes: true }).flatMap((entry) => {
    const path = join(dir, entry.name);
    if (entry.isDirectory()) return sources(path);
    return /\.tsx$/.test(entry.name) && !/\.test\.tsx$/.test(entry.name) ? [path] : [];
  });
}

function bindNames(name: ts.BindingName, into: Set<string>): void {
  if (ts.isIdentifier(name)) into.add(name.text);
  else for (const element of name.elements) if (!ts.isOmittedExpression(element)) bindNames(element.name, into);
}

/** The locals of the function (parameters and earlier declarations) that an expression names. */
function namedLocals(expression: ts.Node, locals: Set<string>): string[] {
  const used = new Set<string>();
  const walk = (node: ts.Node): void => {
    if (ts.isIdentifier(node)) {
      const parent = node.parent;
      const isMemberName = (ts.isPropertyAccessExpression(parent) || ts.isPropertyAssignment(parent)) && parent.name === node;
      if (!isMemberName && locals.has(node.text)) used.add(node.text);
      return;
    }
    ts.forEachChild(node, walk);
  };
  walk(expression);
  return [...used];
}

/**
 * Every state of a function body set in an effect from a value of its render (not only from its
 * own state): "path state". The first value of `useState` is looked at by `statesFromRender`.
 */
function statesSetInEffects(path: string, text: string): string[] {
  const file = ts.createSourceFile(path, text, ts.ScriptTarget.Latest, true, ts.ScriptKind.TSX);
  const found = new Set<string>();
  const inFunction = (fn: ts.SignatureDeclaration & { body?: ts.Node }): void => {
    if (!fn.body || !ts.isBlock(fn.body)) return;
    const locals = new Set<string>();
    const setters = new Map<string, string>();
    for (const parameter of fn.parameters) bindNames(parameter.name, locals);
    for (const statement of fn.body.statements) {
      if (!ts.isVariableStatement(statement)) continue;
      for (const declaration of statement.declarationList.declarations) {
        const init = declaration.initializer;
        const target = declaration.name;
        if (init && ts.isCallExpression(init) && ts.isIdentifier(init.expression) && ["useState", "useReadForm"].includes(init.expression.text) && ts.isArrayBindingPattern(target)) {
          const [state, setter] = target.elements;
          if (setter && !ts.isOmittedExpression(setter) && state && !ts.isOmittedExpression(state)) setters.set(setter.name.getText(), state.name.getText());
        } else bindNames(target, locals);
      }
    }
    for (const statement of fn.body.statements) {
      const call = ts.isExpressionStatement(statement) ? statement.expression : null;
      if (!call || !ts.isCallExpression(call) || !ts.isIdentifier(call.expression) || !/^use(Layout)?Effect$/.test(call.expression.text)) continue;
      // A value the effect takes from the render first (`const data = query.data`) is the render's too.
      const seen = new Set(locals);
      const walk = (node: ts.Node): void => {
        if (ts.isVariableDeclaration(node) && node.initializer && namedLocals(node.initializer, seen).length > 0) bindNames(node.name, seen);
        if (ts.isCallExpression(node) && ts.isIdentifier(node.expression) && setters.has(node.expression.text) && node.arguments.length > 0) {
          if (namedLocals(node.arguments[0], seen).length > 0) found.add(`${path} ${setters.get(node.expression.text)}`);
        }
        ts.forEachChild(node, walk);
      };
      if (call.arguments[0]) walk(call.arguments[0]);
    }
  };
  const visit = (node: ts.Node): void => {
    if (ts.isFunctionDeclaration(node) || ts.isArrowFunction(node) || ts.isFunctionExpression(node)) inFunction(node);
    ts.forEachChild(node, visit);
  };
  visit(file);
  return [...found];
}

/** Every element keyed by a whole read's value (`key={JSON.stringify(…)}`, a read's time): "path line". */
function keyedByRead(path: string, text: string): string[] {
  const file = ts.createSourceFile(path, text, ts.ScriptTarget.Latest, true, ts.ScriptKind.TSX);
  const found: string[] = [];
  const visit = (node: ts.Node): void => {
    // A component's own state goes with it; an element of the page (a button of a list) holds none.
    const owner = ts.isJsxAttribute(node) ? node.parent.parent : null;
    const component = owner !== null && (ts.isJsxOpeningElement(owner) || ts.isJsxSelfClosingElement(owner)) && /^[A-Z]/.test(owner.tagName.getText());
    if (component && ts.isJsxAttribute(node) && node.name.getText() === "key" && node.initializer && ts.isJsxExpression(node.initializer) && node.initializer.expression) {
      const key = node.initializer.expression.getText();
      if (/JSON\.stringify|dataUpdatedAt|\.data\b/.test(key)) found.push(`${path}:${file.getLineAndCharacterOfPosition(node.getStart()).line + 1}`);
    }
    ts.forEachChild(node, visit);
  };
  visit(file);
  return found;
}

/** Every `useState` of a function body whose first value comes from the render: "path state". */
function statesFromRender(path: string, text: string): string[] {
  const file = ts.createSourceFile(path, text, ts.ScriptTarget.Latest, true, ts.ScriptKind.TSX);
  const found: string[] = [];
  const inFunction = (fn: ts.SignatureDeclaration & { body?: ts.Node }): void => {
    if (!fn.body || !ts.isBlock(fn.body)) return;
    const locals = new Set<string>();
    for (const parameter of fn.parameters) bindNames(parameter.name, locals);
    for (const statement of fn.body.statements) {
      if (ts.isFunctionDeclaration(statement) && statement.name) locals.add(statement.name.text);
      if (!ts.isVariableStatement(statement)) continue;
      for (const declaration of statement.declarationList.declarations) {
        const init = declaration.initializer;
        if (init && ts.isCallExpression(init) && ts.isIdentifier(init.expression) && init.expression.text === "useState" && init.arguments.length > 0) {
          let first: ts.Node = init.arguments[0];
          if ((ts.isArrowFunction(first) || ts.isFunctionExpression(first)) && first.parameters.length === 0) first = first.body;
          if (namedLocals(first, locals).length > 0) {
            const target = declaration.name;
            const state = ts.isArrayBindingPattern(target) && target.elements[0] && !ts.isOmittedExpression(target.elements[0]) ? target.elements[0].name.getText() : target.getText();
            found.push(`${path} ${state}`);
          }
        }
        bindNames(declaration.name, locals);
      }
    }
  };
  const visit = (node: ts.Node): void => {
    if (ts.isFunctionDeclaration(node) || ts.isArrowFunction(node) || ts.isFunctionExpression(node)) inFunction(node);
    ts.forEachChild(node, visit);
  };
  visit(file);
  return found;
}

const files = [...sources("components"), ...sources("app")].map((path) => ({ path: relative(ROOT, join(ROOT, path)), text: readFileSync(join(ROOT, path), "utf8") }));
const found = [...new Set(files.flatMap(({ path, text }) => [...statesFromRender(path, text), ...statesSetInEffects(path, text)]))];

describe("the forms filled from a read", () => {
  it("finds the state a component starts from its props or reads", () => {
    // A fixture of the shape the walk must see: a prop copied once, lazily or not.
    const fixture = `function F({ rate }: { rate: string }) { const [a, setA] = useState(() => text(rate)); const [b] = useState(rate.trim()); const [c] = useState(""); }`;
    expect(statesFromRender("fixture.tsx", fixture)).toEqual(["fixture.tsx a", "fixture.tsx b"]);
  });

  it("finds the state an effect sets from the render, and an element keyed by a read", () => {
    const fixture = `function F({ open, stored }: { open: boolean; stored?: { name: string } }) {
      const [name, setName] = useState("");
      const [count, setCount] = useState(0);
      const [title, setTitle] = useState("");
      useEffect(() => { if (open && stored) setName(stored.name); }, [open, stored]);
      useEffect(() => { setCount((c) => c + 1); }, [open]);
      useEffect(() => { const data = stored; if (data) setTitle(data.name); }, [stored]);
      return <><Form key={JSON.stringify(stored)} /><button key={JSON.stringify(stored)} /></>;
    }`;
    expect(statesSetInEffects("fixture.tsx", fixture)).toEqual(["fixture.tsx name", "fixture.tsx title"]);
    expect(keyedByRead("fixture.tsx", fixture)).toEqual(["fixture.tsx:8"]);
  });

  it("go through useReadForm, unless what they start from or are set from is not a read", () => {
    expect(found.filter((state) => !(state in NOT_A_READ))).toEqual([]);
  });

  it("are never drawn afresh when their read changes", () => {
    expect(files.flatMap(({ path, text }) => keyedByRead(path, text))).toEqual([]);
  });

  it("keeps no exception for a state that no longer exists", () => {
    expect(Object.keys(NOT_A_READ).filter((state) => !found.includes(state))).toEqual([]);
  });
});
