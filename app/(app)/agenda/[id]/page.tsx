import { PlaceholderPage } from "@/components/layout/placeholder-page";

export const dynamicParams = false;
export function generateStaticParams() {
  return [{ id: "_" }];
}

export default function Page() {
  return <PlaceholderPage title="Board" />;
}
