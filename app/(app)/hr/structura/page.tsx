import { StructurePage } from "@/components/hr/StructurePage";

export default function Page() {
  return <StructurePage />;
}
