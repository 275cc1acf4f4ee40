/** Stands in for a screen that is not built yet, so navigation works end to end. */
export function PlaceholderPage({ title }: { title: string }) {
  return (
    <section>
      <h1 className="text-2xl font-semibold text-slate-900">{title}</h1>
    </section>
  );
}
