// The writes of the client as the type checker finds them in the source: each call of
// `apiClient.post`, `put`, `patch` or `delete` with the options it passes and its body's fields.
// Tests walk it so that a new call is covered the day it is written.
import path from "node:path";
import ts from "typescript";

const root = path.resolve(__dirname, "../..");
const WRITES = new Set(["post", "put", "patch", "delete"]);

export interface WriteCall {
  where: string;
  name: string;
  method: string;
  /** The option of each kind, as the checker sees its literal type ("true", "false", "boolean"), or none. */
  options: Record<"queueOffline" | "changesData" | "carriesSecret" | "skipAuth", string | undefined>;
  /** Field names of the body's type, nested ones included. */
  fields: string[];
  /** The path's leading literal text ("/contracte/" of apiPath`/contracte/${id}/meta`); empty when it is built elsewhere. */
  pathHead: string;
  /** The body is form data (an upload). */
  formData: boolean;
}

function pathHeadOf(node: ts.Expression | undefined): string {
  if (!node) return "";
  if (ts.isStringLiteralLike(node)) return node.text;
  if (ts.isTemplateExpression(node)) return node.head.text;
  if (ts.isTaggedTemplateExpression(node)) return pathHeadOf(node.template);
  return "";
}

export function surveyWrites(): WriteCall[] {
  const config = ts.parseJsonConfigFileContent(ts.readConfigFile(path.join(root, "tsconfig.json"), ts.sys.readFile).config, ts.sys, root);
  const sources = config.fileNames.filter((file) => /\/(lib|components|app)\//.test(file) && !/\.test\.tsx?$/.test(file));
  const program = ts.createProgram(sources, { ...config.options, incremental: false, noEmit: true });
  const checker = program.getTypeChecker();
  const calls: WriteCall[] = [];

  const optionOf = (type: ts.Type | undefined, name: string, at: ts.Node): string | undefined => {
    if (!type) return undefined;
    const kinds = (type.isUnion() ? type.types : [type]).map((member) => {
      const property = member.getProperty(name);
      return property ? checker.typeToString(checker.getTypeOfSymbolAtLocation(property, at)) : undefined;
    });
    // A union chooses only when each of its members does.
    return kinds.every((kind) => kind !== undefined) ? [...new Set(kinds)].join("|") : undefined;
  };

  const fieldsOf = (type: ts.Type, at: ts.Node, into: Set<string>, depth = 0): void => {
    if (depth > 4) return;
    if (type.isUnion() || type.isIntersection()) return type.types.forEach((member) => fieldsOf(member, at, into, depth));
    if (checker.isArrayType(type)) return fieldsOf(checker.getTypeArguments(type as ts.TypeReference)[0], at, into, depth + 1);
    if (!(type.flags & ts.TypeFlags.Object)) return;
    // Uploads are sent as they are and never queued; their methods are no fields.
    if (type.getSymbol()?.getName() === "FormData") return;
    for (const property of type.getProperties()) {
      into.add(property.getName());
      fieldsOf(checker.getTypeOfSymbolAtLocation(property, at), at, into, depth + 1);
    }
  };

  const nameOf = (node: ts.Node, file: ts.SourceFile): string => {
    const names: string[] = [];
    for (let n: ts.Node | undefined = node; n; n = n.parent) {
      if ((ts.isPropertyAssignment(n) || ts.isMethodDeclaration(n)) && n.name) names.unshift(n.name.getText(file));
      if (ts.isVariableDeclaration(n) || (ts.isFunctionDeclaration(n) && n.name)) {
        names.unshift(n.name!.getText(file));
        break;
      }
    }
    return names.join(".");
  };

  for (const file of program.getSourceFiles()) {
    if (!sources.includes(file.fileName)) continue;
    const visit = (node: ts.Node): void => {
      if (
        ts.isCallExpression(node) &&
        ts.isPropertyAccessExpression(node.expression) &&
        node.expression.expression.getText(file) === "apiClient" &&
        WRITES.has(node.expression.name.text)
      ) {
        const method = node.expression.name.text;
        const options = node.arguments[method === "delete" ? 1 : 2];
        const optionsType = options ? checker.getTypeAtLocation(options) : undefined;
        const body = method === "delete" ? undefined : node.arguments[1];
        const fields = new Set<string>();
        if (body) fieldsOf(checker.getTypeAtLocation(body), body, fields);
        const bodyType = body ? checker.getTypeAtLocation(body) : undefined;
        const line = file.getLineAndCharacterOfPosition(node.getStart(file)).line + 1;
        calls.push({
          where: `${path.relative(root, file.fileName)}:${line}`,
          name: nameOf(node, file),
          method: method.toUpperCase(),
          options: {
            queueOffline: optionOf(optionsType, "queueOffline", node),
            changesData: optionOf(optionsType, "changesData", node),
            carriesSecret: optionOf(optionsType, "carriesSecret", node),
            skipAuth: optionOf(optionsType, "skipAuth", node),
          },
          fields: [...fields],
          pathHead: pathHeadOf(node.arguments[0]),
          formData: bodyType?.getSymbol()?.getName() === "FormData",
        });
      }
      ts.forEachChild(node, visit);
    };
    visit(file);
  }
  return calls;
}

