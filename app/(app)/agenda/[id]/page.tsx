import { AgendaBoardPage } from "@/components/agenda/AgendaBoardPage";

export const dynamicParams = false;
export function generateStaticParams() {
  return [{ id: "_" }];
}

export default function Page() {
  return <AgendaBoardPage />;
}
