// A namespace import: the help centre's pages read the menu on the server at export, where the
// stand-ins are created but never drawn, and named hook imports are refused there.
import * as React from "react";
import type { LucideIcon, LucideProps } from "lucide-react";

/**
 * Icons fetched after the first paint: each name gives a stand-in that keeps the icon's box
 * (an empty 24×24 svg with the same classes) and draws the real icon once its module is here.
 */
export function lazyIcons<M extends Record<string, LucideIcon>>(importer: () => Promise<M>): { readonly [K in keyof M]: LucideIcon } {
  let loaded: M | undefined;
  let pending: Promise<void> | null = null;
  const listeners = new Set<() => void>();
  const load = () => {
    pending ??= importer().then(
      (module) => {
        loaded = module;
        for (const listener of listeners) listener();
      },
      () => {
        // Tried again by the next icon that mounts.
        pending = null;
      },
    );
  };
  const subscribe = (listener: () => void) => {
    listeners.add(listener);
    return () => listeners.delete(listener);
  };
  const peek = () => loaded;
  const made = new Map<string, LucideIcon>();

  function make(name: string): LucideIcon {
    const Icon = React.forwardRef<SVGSVGElement, LucideProps>(function LazyIcon(props, ref) {
      const module = React.useSyncExternalStore(subscribe, peek, () => undefined);
      React.useEffect(() => {
        if (!module) load();
      }, [module]);
      const Real = module?.[name];
      if (Real) return React.createElement(Real, { ...props, ref });
      const { size = 24, color: _color, strokeWidth: _strokeWidth, absoluteStrokeWidth: _absolute, ...rest } = props;
      return React.createElement("svg", { ...rest, ref, width: size, height: size, viewBox: "0 0 24 24", fill: "none" });
    });
    Icon.displayName = `LazyIcon(${name})`;
    return Icon as LucideIcon;
  }

  return new Proxy({} as { readonly [K in keyof M]: LucideIcon }, {
    get(_, name) {
      if (typeof name !== "string") return undefined;
      let icon = made.get(name);
      if (!icon) {
        icon = make(name);
        made.set(name, icon);
      }
      return icon;
    },
  });
}
